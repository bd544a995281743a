// Pascal text files: the line rules when reading, CR LF when writing, and the
// I/O errors of unexpected failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "support/host_limits.h"
#include "support/test_world.h"
#include "win/files/errors.h"
#include "win/files/files.h"

namespace fs = std::filesystem;

namespace {

using testing_support::TestWorld;

// Reads a file the way every line loop of the program does: at least one
// line, then on until the end of the file.
std::vector<std::string> ReadLines(TestWorld& w, const std::string& bytes) {
  w.WriteFile("C:\\IN.TXT", bytes);
  win::TextFile f;
  EXPECT_EQ(f.Reset(w.env, "C:\\IN.TXT"), 0);
  std::vector<std::string> lines;
  do {
    lines.push_back(f.ReadLn());
  } while (!f.Eof());
  f.Close();
  return lines;
}

TEST(TextFileReadTest, LineRules) {
  using L = std::vector<std::string>;
  struct Case {
    std::string bytes;
    L lines;
  } cases[] = {
      {"", L{""}},                              // empty file: one empty line
      {"one", L{"one"}},                        // no line end at all
      {"a\r\nb\r\n", L{"a", "b"}},              // LF after CR belongs to the line end
      {"a\rb\r", L{"a", "b"}},                  // CR alone ends a line
      {"a\nb\n", L{"a", "b"}},                  // a lone LF ends a line too (host files)
      {"a\r\n\nb", L{"a", "", "b"}},            // only one LF is taken with the CR
      {"a\n\rb\n\r\n", L{"a", "", "b", ""}},    // LF CR is two line ends
      {"a\rb\nc\r\nd", L{"a", "b", "c", "d"}},  // mixed in one file
      {"a\r\r\nb", L{"a", "", "b"}},
      {"a\r\nb\x1A\r\nc\r\n", L{"a", "b"}},  // Ctrl-Z ends the input
      {"\x1A"
       "after",
       L{""}},
      {std::string("x\0y\r\n", 5), L{std::string("x\0y", 3)}},  // NUL is an ordinary byte
  };
  for (const Case& c : cases) {
    TestWorld w;
    EXPECT_EQ(ReadLines(w, c.bytes), c.lines) << testing::PrintToString(c.bytes);
  }
}

TEST(TextFileReadTest, LongLinesAcrossBufferBoundaries) {
  TestWorld w;
  std::string big(100000, 'x');
  auto lines = ReadLines(w, big + "\r\n" + std::string(4095, 'y') + "\r\nz");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], big);
  EXPECT_EQ(lines[1], std::string(4095, 'y'));
  EXPECT_EQ(lines[2], "z");
}

TEST(TextFileReadTest, ReadLnLimitAndPartialRead) {
  TestWorld w;
  w.WriteFile("C:\\IN.TXT", "abcdef\r\nghi\r\n");
  win::TextFile f;
  ASSERT_EQ(f.Reset(w.env, "c:\\in.txt"), 0);
  EXPECT_EQ(f.ReadLn(3), "abc");  // the rest of the line is skipped
  EXPECT_EQ(f.Read(2), "gh");     // stays inside the line
  EXPECT_FALSE(f.Eoln());
  EXPECT_EQ(f.Read(10), "i");
  EXPECT_TRUE(f.Eoln());
  EXPECT_FALSE(f.Eof());
  EXPECT_EQ(f.ReadLn(), "");
  EXPECT_TRUE(f.Eof());
  EXPECT_TRUE(f.Eoln());
  EXPECT_EQ(f.ReadLn(), "");  // reading at the end gives empty lines

  // A lone LF ends the line for Read and Eoln as well.
  w.WriteFile("C:\\IN.TXT", "ab\ncd");
  ASSERT_EQ(f.Reset(w.env, "c:\\in.txt"), 0);
  EXPECT_EQ(f.Read(5), "ab");
  EXPECT_TRUE(f.Eoln());
  EXPECT_EQ(f.ReadLn(), "");
  EXPECT_EQ(f.Read(5), "cd");
}

TEST(TextFileWriteTest, WritesCrLfAndAppends) {
  TestWorld w;
  win::TextFile f;
  ASSERT_EQ(f.Rewrite(w.env, "C:\\OUT.TXT"), 0);
  f.Write("a");
  f.WriteLn("b");
  f.WriteLn();
  f.WriteLn(std::string(10000, 'z'));  // more than one buffer
  f.Close();
  EXPECT_EQ(w.ReadFile("C:\\OUT.TXT"), "ab\r\n\r\n" + std::string(10000, 'z') + "\r\n");
  ASSERT_EQ(f.Append(w.env, "C:\\out.txt"), 0);
  f.WriteLn("tail");
  f.Close();
  EXPECT_EQ(w.ReadFile("C:\\OUT.TXT").substr(10008), "tail\r\n");
  ASSERT_EQ(f.Rewrite(w.env, "C:\\OUT.TXT"), 0);  // Rewrite empties
  f.Close();
  EXPECT_EQ(w.ReadFile("C:\\OUT.TXT"), "");
  // Opening another file while one is open closes it with its output written.
  ASSERT_EQ(f.Rewrite(w.env, "C:\\FIRST.TXT"), 0);
  f.WriteLn("pending");
  ASSERT_EQ(f.Rewrite(w.env, "C:\\SECOND.TXT"), 0);
  EXPECT_EQ(w.ReadFile("C:\\FIRST.TXT"), "pending\r\n");
  f.Close();
}

TEST(TextFileOpenTest, OpenFailuresAreDosCodes) {
  TestWorld w;
  win::TextFile f;
  EXPECT_EQ(f.Reset(w.env, "C:\\NONE.TXT"), win::kFileNotFound);
  EXPECT_EQ(f.Reset(w.env, "C:\\NODIR\\NONE.TXT"), win::kPathNotFound);
  EXPECT_EQ(f.Append(w.env, "C:\\NONE.TXT"), win::kFileNotFound);
  EXPECT_EQ(f.Rewrite(w.env, "C:\\NODIR\\X.TXT"), win::kPathNotFound);
  EXPECT_EQ(f.Rewrite(w.env, "C:\\WINDOWS"), win::kAccessDenied);
  EXPECT_EQ(f.Reset(w.env, "Q:\\X.TXT"), win::kPathNotFound);
  w.WriteFile("C:\\RO.TXT", "keep");
  fs::permissions(w.Host("C:\\RO.TXT"), fs::perms::owner_read);
  EXPECT_EQ(f.Rewrite(w.env, "C:\\RO.TXT"), win::kAccessDenied);  // read-only, even as root
  EXPECT_EQ(w.ReadFile("C:\\RO.TXT"), "keep");
  EXPECT_EQ(f.Reset(w.env, "C:\\RO.TXT"), 0);
}

TEST(TextFileErrorTest, UnexpectedFailuresRaiseIoError) {
  TestWorld w;
  w.WriteFile("C:\\PAGE.HTM", "old page");
  win::TextFile f;
  {
    testing_support::ScopedLimit full_disk(RLIMIT_FSIZE, 0);  // no byte fits on the disk
    ASSERT_EQ(f.Rewrite(w.env, "C:\\PAGE.HTM"), 0);
    f.WriteLn("small");  // buffered: no error yet
    try {
      f.Close();
      ADD_FAILURE() << "Close did not raise";
    } catch (const win::IoError& e) {
      EXPECT_EQ(e.code(), win::kDiskFull);
      EXPECT_STREQ(e.what(), "I/O error 112");
    }
    EXPECT_FALSE(f.IsOpen());

    ASSERT_EQ(f.Rewrite(w.env, "C:\\PAGE.HTM"), 0);
    EXPECT_THROW(f.WriteLn(std::string(5000, 'x')), win::IoError);  // a full buffer is written
    EXPECT_THROW(f.ReadLn(), win::IoError);                         // not open for input
    EXPECT_THROW(f.Close(), win::IoError);  // the failed rewrite is not put in place
    EXPECT_FALSE(f.IsOpen());
  }
  // The failed rewrites left the old file and no temporary beside it.
  EXPECT_EQ(w.ReadFile("C:\\PAGE.HTM"), "old page");
  EXPECT_EQ(w.Names("C:\\"), (std::set<std::string>{"PAGE.HTM", "SURFKEEP", "WINDOWS"}));

  w.WriteFile("C:\\IN.TXT", "x");
  ASSERT_EQ(f.Reset(w.env, "C:\\IN.TXT"), 0);
  try {
    f.WriteLn("y");
    ADD_FAILURE() << "WriteLn did not raise";
  } catch (const win::IoError& e) {
    EXPECT_EQ(e.code(), win::kFileNotOpenForOutput);
  }
  f.Close();
  EXPECT_THROW(f.ReadLn(), win::IoError);  // closed
  EXPECT_THROW(f.Write("x"), win::IoError);
}

}  // namespace
