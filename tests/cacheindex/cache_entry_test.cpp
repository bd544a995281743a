// Content-type letters, page titles, file dates, server parts and the two
// existence tests.
#include "cacheindex/cache_entry.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <cstdio>
#include <ctime>

#include "shell/run_letters.h"
#include "support/test_world.h"
#include "win/files/files.h"

namespace {

using testing_support::TestWorld;

// Ends in a backslash so that file names can be appended directly.
constexpr const char* kCache = "C:\\NAV\\CACHE\\";
constexpr const char* kUnknownDate = "?\?/?\?/?\?\?\?";  // no trigraphs

// Takes the full year and a month counted from 1. The -1 in tm_isdst lets mktime work out daylight
// saving, so the hour is local clock time.
std::time_t LocalTime(int year, int month, int day, int hour = 10) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

// Sets access and modification time alike. A failed ASSERT leaves only this helper, not the test
// that called it.
void SetMtime(const std::filesystem::path& host, std::time_t t) {
  utimbuf times{t, t};
  ASSERT_EQ(::utime(host.c_str(), &times), 0);
}

TEST(ContentLetter, TestsHtmlPlainJpegGifThenTakesTheFirstCharacter) {
  // The order of the tests shows in "text/html; charset=plain", which gives "t" because html is
  // looked for before plain. "IMAGE/GIF" gives "I": the comparison minds case, so the type falls
  // through to its first character.
  const std::pair<const char*, const char*> cases[] = {
      {"text/html", "t"},
      {"text/plain", "p"},
      {"image/jpeg", "j"},
      {"image/gif", "g"},
      {"image/png", "i"},
      {"application/zip", "a"},
      {"text/html; charset=plain", "t"},
      {"text/css", "t"},
      {"tpplication/xhtml", "t"},
      {"", ""},
      {"IMAGE/GIF", "I"},
  };
  for (auto [type, letter] : cases) EXPECT_EQ(cacheindex::ContentLetter(type), letter) << type;
}

class PageTitleTest : public ::testing::Test {
 protected:
  // Without run letter T the titles come back empty, so the fixture turns it on for each test.
  void SetUp() override { flags = shell::ParseRunLetters(w.app.cmdline, "t").Flags; }
  // The title read from the file; the title from its bytes already read
  // (the whole file) must be the same.
  std::string TitleOf(const std::string& bytes, const char* letter = "t") {
    // Each call overwrites the same file, so only the latest bytes are ever read.
    w.WriteFile(std::string(kCache) + "M0TITLE.HTM", bytes);
    std::string title =
        cacheindex::PageTitle(w.app, flags, std::string(kCache) + "M0TITLE.HTM", letter);
    // Skipped while tracing, because the second call would write an equals sign of its own and
    // upset the count.
    if (!tracing_) {
      EXPECT_EQ(cacheindex::PageTitleOf(w.app, flags, bytes, letter), title) << bytes.substr(0, 60);
    }
    return title;
  }
  bool tracing_ = false;
  TestWorld w;
  shell::RunFlagSet flags;
};

TEST_F(PageTitleTest, CopiesTheFirstTitleTagWithinItsLimits) {
  const std::string t90(90, 'a'), t91(91, 'b'), t120(120, 'c');
  // The tag is matched in either case but must be exactly "<TITLE>", and a "<TABLE>" ahead of it
  // leaves the title empty. A title of 90 characters stays whole, while one of 91 already gets the
  // dots. In the last case the text starts at offset 4080 + 7 = 4087, and the eight characters
  // "Cut at t" fill offsets 4087 to 4094, leaving out 4095, the last byte of a 4096-byte block.
  // "<TITLE>ab" loses its "b" by the same rule.
  const std::pair<std::string, std::string> cases[] = {
      {"<html><head><title>Home page</title></head>", "Home page"},
      {"<TITLE></TITLE>", ""},
      {"<TITLE >Blank before</TITLE>", ""},
      {"<HTML><TABLE><TR><TD>x</TD></TR></TABLE><TITLE>Late</TITLE>", ""},
      {"<html><Title>Home\r\n page\t!</Title>", "Home page!"},
      {"<TITLE>Caf\xe9 &amp; more</TITLE>", "Caf\xe9 &amp; more"},
      {"<TITLE>" + t90 + "</TITLE>", t90},
      {"<TITLE>" + t91 + "</TITLE>", t91 + "..."},
      {"<TITLE>" + t120 + "</TITLE>", std::string(91, 'c') + "..."},
      // Control characters inside the 91 positions are dropped but use them up.
      {"<TITLE>" + std::string(10, '\n') + t120 + "</TITLE>", std::string(81, 'c') + "..."},
      {"<TITLE>", ""},
      {"<TITLE>a", ""},
      {"<TITLE>ab", "a"},
      {"<T", ""},
      {"", ""},
      {std::string(4090, ' ') + "<TITLE>Too late</TITLE>", ""},
      // The copy stops before the block's last byte.
      {std::string(4080, ' ') + "<TITLE>Cut at the block", "Cut at t"},
  };
  for (const auto& [bytes, title] : cases) {
    EXPECT_EQ(TitleOf(bytes), title) << bytes.substr(0, 60);
  }
}

TEST_F(PageTitleTest, FixedTextsForOtherEntriesAndMissingFiles) {
  EXPECT_EQ(TitleOf("<TITLE>Pic</TITLE>", "g"), "&#002;");
  EXPECT_EQ(TitleOf("<TITLE>Pic</TITLE>", ""), "&#002;");
  // A whole content type passed by the scanner: only its first character counts.
  EXPECT_EQ(TitleOf("<TITLE>Plain</TITLE>", "text/plain"), "Plain");
  // A missing file gives "[?]", which keeps it apart from a file without a title, which gives an
  // empty text.
  EXPECT_EQ(cacheindex::PageTitle(w.app, flags, std::string(kCache) + "M0NOFILE.HTM", "t"), "[?]");
  // Not "t": the file is not even opened.
  EXPECT_EQ(cacheindex::PageTitle(w.app, flags, std::string(kCache) + "M0NOFILE.GIF", "g"),
            "&#002;");
}

TEST_F(PageTitleTest, EmptyWithoutRunLetterTAndTracesAnEqualsSign) {
  // Replaces the flags from SetUp. Even the "g" entry is now empty, so the run letter is tested
  // before the content letter.
  flags = shell::ParseRunLetters(w.app.cmdline, "a").Flags;
  EXPECT_EQ(TitleOf("<TITLE>Home</TITLE>"), "");
  EXPECT_EQ(TitleOf("<TITLE>Home</TITLE>", "g"), "");

  // The "!" turns the trace on beside T.
  flags = shell::ParseRunLetters(w.app.cmdline, "t!").Flags;
  std::FILE* out = std::tmpfile();
  w.app.trace.SetOutput(out);
  tracing_ = true;
  // This call, the one on bytes and the one on the missing file each trace one sign, which makes
  // the three expected below.
  EXPECT_EQ(TitleOf("<TITLE>Home</TITLE>"), "Home");
  EXPECT_EQ(cacheindex::PageTitleOf(w.app, flags, "<TITLE>Home</TITLE>", "t"), "Home");
  EXPECT_EQ(cacheindex::PageTitle(w.app, flags, std::string(kCache) + "M0NOFILE.HTM", "t"), "[?]");
  EXPECT_EQ(TitleOf("x", "g"), "&#002;");  // returns before the trace
  // A stream that was written to must be repositioned before it is read.
  std::rewind(out);
  // Larger than the three signs expected, so surplus output would show in the comparison.
  char buf[16] = {};
  size_t n = std::fread(buf, 1, sizeof buf, out);
  // Detached before the file is closed, so the trace is not left holding a closed stream.
  w.app.trace.SetOutput(nullptr);
  std::fclose(out);
  EXPECT_EQ(std::string(buf, n), "===");
}

TEST(FileDate, TextAndStampOfAFileAndOfWhatIsNone) {
  TestWorld w;
  const std::string file = std::string(kCache) + "M0DATE.HTM";
  SetMtime(w.WriteFile(file, "x"), LocalTime(1998, 3, 5));
  // Month first, with no leading zeros.
  EXPECT_EQ(cacheindex::FileDateText(w.env, file), "3/5/1998");
  EXPECT_EQ(static_cast<uint32_t>(cacheindex::FileDateOrZero(w.env, file)),
            win::PackDosDateTime(LocalTime(1998, 3, 5)));
  // One hour before local midnight: a date taken in UTC would already be the 26th in zones west of
  // Greenwich.
  SetMtime(w.Host(file), LocalTime(1997, 12, 25, 23));
  EXPECT_EQ(cacheindex::FileDateText(w.env, file), "12/25/1997");

  EXPECT_EQ(cacheindex::FileDateText(w.env, std::string(kCache) + "M0NONE.HTM"), kUnknownDate);
  EXPECT_EQ(cacheindex::FileDateOrZero(w.env, std::string(kCache) + "M0NONE.HTM"), 0);
  // The folder exists, since the file above was written into it, but it counts as no file.
  EXPECT_EQ(cacheindex::FileDateText(w.env, "C:\\NAV\\CACHE"), kUnknownDate);
  EXPECT_EQ(cacheindex::FileDateOrZero(w.env, "C:\\NAV\\CACHE"), 0);
}

TEST(FileDate, StampFieldsAreDecodedUnchecked) {
  // year 127 + 1980, month 15, day 31: written as they are.
  EXPECT_EQ(cacheindex::DateStampText(0xFFFFFFFFu), "15/31/2107");
  // The year since 1980 sits from bit 25, the month from bit 21 and the day from bit 16, so 18, 6
  // and 9 give 6/9/1998. The lower 16 bits play no part in the date.
  EXPECT_EQ(cacheindex::DateStampText((18u << 25) | (6u << 21) | (9u << 16)), "6/9/1998");
  EXPECT_EQ(cacheindex::DateStampText(0), "0/0/1980");
}

TEST(ServerPart, KeepsSchemeHostAndTheSlashAfterIt) {
  // Everything after the first slash behind "://" is cut. An address without a scheme, or with
  // nothing before "://", comes back unchanged, while a scheme of one letter is enough.
  const std::pair<const char*, const char*> cases[] = {
      {"http://www.example.com/dir/page.htm", "http://www.example.com/"},
      {"ftp://ftp.example.org/pub/file.zip", "ftp://ftp.example.org/"},
      {"gopher://g.example.net", "gopher://g.example.net"},
      {"www.example.com/dir", "www.example.com/dir"},
      {"://host/dir", "://host/dir"},
      {"h://a/", "h://a/"},
      {"", ""},
  };
  for (auto [url, server] : cases) EXPECT_EQ(cacheindex::ServerPart(url), server) << url;
}

TEST(ServerPart, LooksForTheSlashOnlyIn255CharactersAfterTheScheme) {
  // With 255 host characters the slash is the 256th after the scheme and is missed, so the address
  // stays whole. With 254 it is the 255th and is still found.
  const std::string host(255, 'h');
  EXPECT_EQ(cacheindex::ServerPart("http://" + host + "/x"), "http://" + host + "/x");
  EXPECT_EQ(cacheindex::ServerPart("http://" + host.substr(1) + "/x"),
            "http://" + host.substr(1) + "/");
}

TEST(FileTests, FileFoundCountsFilesOfEveryKindPathFoundPlainFilesAndFolders) {
  TestWorld w;
  w.WriteFile(std::string(kCache) + "M0PLAIN.HTM", "x");
  w.WriteFile(std::string(kCache) + ".M0HIDDEN", "x");  // hidden by its leading dot
  w.WriteFile(std::string(kCache) + "M0PP2P5N", "x");   // recorded as "M0PP2P5N."
  std::filesystem::create_directories(w.Host(std::string(kCache) + "M0FOLDER.HTM"));
  const std::string c = kCache;
  // The hidden file and the folder tell the two functions apart: FileFound accepts the first and
  // refuses the second, and PathFound does the reverse. Names match in either case, and wildcards
  // are allowed.
  struct Case {
    std::string pattern;
    bool file_found, path_found;
  } cases[] = {
      {c + "M0PLAIN.HTM", true, true},
      {c + "m0plain.htm", true, true},
      {c + ".M0HIDDEN", true, false},
      {c + "M0FOLDER.HTM", false, true},
      {c + "M0MISSING", false, false},
      {c + "M0PP2P5N.", true, true},
      {c + "M0PL*.*", true, true},
      {c + "*.NONE", false, false},
      {"C:\\NOWHERE\\M0PLAIN.HTM", false, false},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(cacheindex::FileFound(w.env, k.pattern), k.file_found) << k.pattern;
    EXPECT_EQ(cacheindex::PathFound(w.env, k.pattern), k.path_found) << k.pattern;
  }
}

}  // namespace
