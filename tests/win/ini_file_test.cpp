// Private profile files: reading with the Windows rules (case-blind names,
// first section and first key line win, quotes dropped, buffer cut), the
// 16-bit integer reading, and writes that change one line and keep the rest.
#include "win/stores/ini_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/run_program.h"
#include "support/test_world.h"

namespace fs = std::filesystem;

namespace {

using testing_support::Slurp;
using testing_support::TestWorld;

// The shared corpus lies beside the checkout (or beside the folder of
// worktrees that holds it).
fs::path CorpusDir() {
  const char* src = std::getenv("SURFKEEP_SOURCE_DIR");
  fs::path base = src != nullptr ? src : ".";
  for (fs::path up : {base / "..", base / ".." / ".."}) {
    if (fs::exists(up / "shared" / "corpus" / "ini")) return up / "shared" / "corpus" / "ini";
  }
  return base / ".." / "shared" / "corpus" / "ini";
}

struct Lookup {
  const char* section;
  const char* key;
  const char* expected;
};

TEST(IniRead, CorpusFilesReadAsWindowsReadsThem) {
  TestWorld w;
  fs::path normal = CorpusDir() / "inih_normal.ini";
  fs::path dup = CorpusDir() / "inih_duplicate_sections.ini";
  if (!fs::exists(normal) || !fs::exists(dup)) GTEST_SKIP() << "corpus not found";
  w.WriteFile("C:\\N.INI", Slurp(normal));
  w.WriteFile("C:\\D.INI", Slurp(dup));
  const Lookup normal_cases[] = {
      // No inline comments: the text after ";" belongs to the value.
      {"section1", "one", "This is a test  ; name=value comment"},
      {"section1", "two", "1234"},
      {"SECTION1", "TWO", "1234"},
      // Blanks inside the brackets and around "=" are dropped.
      {"section 2", "happy", "4"},
      {"section 2", "sad", ""},
      {"empty", "anything", "(default)"},
      // A comment line is an ordinary key line to these calls.
      {"section1", "; x", "y"},
      {"comment_test", "test1", "1;2;3 ; only this will be a comment"},
      {"comment_test", "test;3", "345 ; key should be \"test;3\""},
      {"comment_test", "#test5", "567 ; entire line commented"},
      {"comment_test", "test8", "; not a comment, needs whitespace before ';'"},
      // A line splits at its first "="; a line without one is no key.
      {"colon_tests", "funny1 : with", "equals"},
      {"colon_tests", "funny3", "two = equals"},
      {"colon_tests", "Content-Type: text/html", "(default)"},
      {"no such section", "one", "(default)"},
  };
  for (const Lookup& c : normal_cases) {
    EXPECT_EQ(win::GetPrivateProfileString(w.env, c.section, c.key, "(default)", 128, "C:\\N.INI"),
              c.expected)
        << c.section << "/" << c.key;
  }
  // Only the first section of a name is read; the file has no final line end.
  EXPECT_EQ(win::GetPrivateProfileString(w.env, "section1", "single1", "", 128, "C:\\D.INI"),
            "abc");
  EXPECT_EQ(win::GetPrivateProfileString(w.env, "section1", "single2", "", 128, "C:\\D.INI"),
            "xyz");
}

TEST(IniRead, PaddingQuotesAndBufferCut) {
  struct Case {
    std::string text;
    std::string key;
    size_t size;
    std::string expected;
  };
  const Case cases[] = {
      {"[main]\r\nA = \"quoted\" \r\n", "a", 128, "quoted"},
      {"[main]\r\nA='single'\r\n", "A", 128, "single"},
      {"[main]\r\nA=\"unmatched'\r\n", "A", 128, "\"unmatched'"},
      {"[main]\r\nA=\"\r\n", "A", 128, "\""},
      {"\t[ main ]\x1a\r\n\v A\f=\tv \x1a\r\n", "A", 128, "v"},
      // The name runs to the last "]": this section is "main ] x".
      {"[main ] x]\r\nA=1\r\n", "A", 128, "(default)"},
      // The first line of a key wins.
      {"[main]\nA=first\nA=second\n", "A", 128, "first"},
      {"[main]\r\nA=" + std::string(300, 'x') + "\r\n", "A", 128, std::string(127, 'x')},
      {"[main]\r\nA=abc\r\n", "A", 3, "ab"},
      {"[main]\r\nA=abc\r\n", "A", 0, ""},
      // Binary bytes are just bytes; a lone CR does not end a line.
      {std::string("[main]\r\nB=\x01\x00\xff\r\nA=x\ry=z\r\n", 25), "A", 128, "x\ry=z"},
      // Keys before any section belong to none.
      {"A=outside\r\n[main]\r\n", "A", 128, "(default)"},
  };
  TestWorld w;
  for (const Case& c : cases) {
    w.WriteFile("C:\\T.INI", c.text);
    EXPECT_EQ(win::GetPrivateProfileString(w.env, "main", c.key, "(default)", c.size, "C:\\T.INI"),
              c.expected)
        << c.text;
  }
  EXPECT_EQ(win::GetPrivateProfileString(w.env, "main", "A", "dflt", 128, "C:\\MISSING.INI"),
            "dflt");
  // A folder of that name is no file.
  fs::create_directories(w.Host("C:\\") / "DIR.INI");
  EXPECT_EQ(win::GetPrivateProfileString(w.env, "main", "A", "dflt", 128, "C:\\DIR.INI"), "dflt");
}

TEST(IniRead, IntegerIsLeadingDigitsIn16Bits) {
  struct Case {
    const char* line;
    uint16_t expected;
  };
  const Case cases[] = {
      {"SpaceNeed=500", 500}, {"SpaceNeed=70000", 4464},
      {"SpaceNeed=+5", 0},    {"SpaceNeed=-5", 0},
      {"SpaceNeed=", 0},      {"SpaceNeed=0x10", 0},
      {"SpaceNeed=12kB", 12}, {"SpaceNeed= 42 ", 42},
      {"SpaceNeed=\"7\"", 7}, {"SpaceNeed=99999999999999999999", static_cast<uint16_t>(0xFFFF)},
      {"Other=1", 321},
  };
  TestWorld w;
  for (const Case& c : cases) {
    w.WriteFile("C:\\T.INI", std::string("[main]\r\n") + c.line + "\r\n");
    uint16_t expected = c.expected;
    if (std::string(c.line) == "SpaceNeed=99999999999999999999") {
      // The digits taken modulo 65536, digit by digit.
      uint16_t n = 0;
      for (int i = 0; i < 20; ++i) n = static_cast<uint16_t>(n * 10 + 9);
      expected = n;
    }
    EXPECT_EQ(win::GetPrivateProfileInt(w.env, "main", "SpaceNeed", 321, "C:\\T.INI"), expected)
        << c.line;
  }
  EXPECT_EQ(win::GetPrivateProfileInt(w.env, "main", "SpaceNeed", 9, "C:\\NONE.INI"), 9);
}

TEST(IniWrite, ChangesOneLineAndKeepsTheRest) {
  struct Case {
    std::string before, section, key, value, after;
  };
  const Case cases[] = {
      // A new section goes at the end, after a line end when there is none.
      {"[other]\r\nX=1\r\n", "main", "Key", "v", "[other]\r\nX=1\r\n[main]\r\nKey=v\r\n"},
      {"[other]\r\nX=1", "main", "Key", "v", "[other]\r\nX=1\r\n[main]\r\nKey=v\r\n"},
      {"", "main", "Key", "v", "[main]\r\nKey=v\r\n"},
      // An existing key's first line takes the caller's spelling; its line
      // end and every other byte stay.
      {"; c\n[MAIN]\n  spaceneed = 500 ; x\nSpaceNeed=7\n", "main", "SpaceNeed", "0",
       "; c\n[MAIN]\nSpaceNeed=0\nSpaceNeed=7\n"},
      {"[main]\r\nA=1\r\nB=2\r\n", "Main", "a", "x", "[main]\r\na=x\r\nB=2\r\n"},
      {"[main]\r\nA=1", "main", "A", "22", "[main]\r\nA=22"},
      // A new key follows the section's last non-blank line.
      {"[main]\r\nA=1\r\n\r\n[next]\r\nB=2\r\n", "main", "C", "3",
       "[main]\r\nA=1\r\nC=3\r\n\r\n[next]\r\nB=2\r\n"},
      {"[main]\r\n\r\n[next]\r\n", "main", "C", "3", "[main]\r\nC=3\r\n\r\n[next]\r\n"},
      {"[main]\r\nA=1", "main", "C", "3", "[main]\r\nA=1\r\nC=3\r\n"},
      // Only the first section of the name is changed.
      {"[main]\nA=1\n[main]\nB=2\n", "main", "B", "9", "[main]\nA=1\nB=9\r\n[main]\nB=2\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(win::SetProfileValue(c.before, c.section, c.key, c.value), c.after) << c.before;
  }
}

TEST(IniWrite, FileIsWrittenWholeAndReadsBack) {
  TestWorld w;
  ASSERT_TRUE(win::WritePrivateProfileString(w.env, "main", "Def_Path", "c:\\apps", "C:\\S.INI"));
  EXPECT_EQ(w.ReadFile("C:\\S.INI"), "[main]\r\nDef_Path=c:\\apps\r\n");
  ASSERT_TRUE(win::WritePrivateProfileString(w.env, "main", "SpaceNeed", "0", "C:\\S.INI"));
  EXPECT_EQ(win::GetPrivateProfileInt(w.env, "main", "SpaceNeed", 5, "C:\\S.INI"), 0);
  EXPECT_EQ(win::GetPrivateProfileString(w.env, "MAIN", "def_path", "", 128, "C:\\S.INI"),
            "c:\\apps");
  // No temporary file is left beside it.
  for (const auto& e : fs::directory_iterator(w.Host("C:\\"))) {
    EXPECT_NE(e.path().filename().string().rfind(".~", 0), 0u) << e.path();
  }
  // A read-only file and a missing folder are failures that change nothing.
  fs::permissions(w.Host("C:\\S.INI"), fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_FALSE(win::WritePrivateProfileString(w.env, "main", "X", "1", "C:\\S.INI"));
  EXPECT_EQ(w.ReadFile("C:\\S.INI"), "[main]\r\nDef_Path=c:\\apps\r\nSpaceNeed=0\r\n");
  EXPECT_FALSE(win::WritePrivateProfileString(w.env, "main", "X", "1", "C:\\NO\\S.INI"));
}

}  // namespace
