/*
 * Runs BuildBookmarkList over bookmark files placed in a ListWorld and compares the written list
 * with expected text. A run reads the file line by line, drops links its option letters do not
 * admit, and ends with a footer carrying the count, which is also the return value. Negative
 * values report files that could not be opened, while I/O errors come as exceptions. Settings and
 * arguments are taken from w.app, so a test sets those before the call. Later tests cover line
 * ends, very long lines, and failed runs that must leave the previous list intact.
 */
#include "bookmarks/bookmark_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "bookmarks/list_run.h"
#include "list_fixture.h"
#include "support/host_limits.h"
#include "win/files/errors.h"

namespace {

using bookmarks::BuildBookmarkList;
using bookmarks_test::CapturedTrace;
using bookmarks_test::ExpectedFooter;
using bookmarks_test::ExpectedHeader;
using bookmarks_test::ListWorld;

// Starts with a space although the BODY tag before it already ends in one, hence the doubled space
// in expected pages.
constexpr const char* kLinkAttributes =
    " LINK=\"#000080\" VLINK=\"#993300\" ALINK=\"#30C830\" BACKGROUND=\"bkground.jpg\"";

// Of its four links the default letters keep two: the https link and the link to a GIF picture are
// dropped.
const std::string kSmallNavigatorFile =
    "<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n"
    "<TITLE>Bookmarks for Joe</TITLE>\r\n"
    "<H1>Bookmarks for Joe</H1>\r\n"
    "<DL><p>\r\n"
    "    <DT><H3 ADD_DATE=\"1\">News</H3>\r\n"
    "    <DL><p>\r\n"
    "        <DT><A HREF=\"http://news.example.com/\" ADD_DATE=\"2\">Daily News</A>\r\n"
    "        <DT><A HREF=\"https://secure.example.com/\" ADD_DATE=\"3\">Secure</A>\r\n"
    "        <DT><A HREF=\"ftp://ftp.example.com/pub/\" ADD_DATE=\"4\">Files</A>\r\n"
    "<DD>Where the files are\r\n"
    "    </DL><p>\r\n"
    "    <DT><A HREF=\"http://pics.example.com/cat.gif\" ADD_DATE=\"5\">Cat</A>\r\n"
    "</DL><p>\r\n";

TEST(BuildBookmarkListTest, DefaultOptionsWriteTheWholePage) {
  ListWorld w;
  w.WriteBookmarks(kSmallNavigatorFile);
  EXPECT_EQ(BuildBookmarkList(w.app, bookmarks_test::ListRunOf(w.app, "hfgtasnb")), 2);
  // The header goes in front of the title line, so the DOCTYPE line stays first, and the rule
  // follows the H1 line. The letter a sets link titles in bold with the address behind them. The
  // DD line is not a link and is copied as it is.
  EXPECT_EQ(w.List(),
            "<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n" +
                ExpectedHeader(std::string("<BODY ") + kLinkAttributes + ">\r\n") +
                "<TITLE>Bookmarks for Joe * </TITLE>\r\n"
                "<H1>Bookmarks for Joe</H1>\r\n"
                "\r\n<HR size=5 width=100%>\r\n"
                "<DL><p>\r\n"
                "    <DT><H3 ADD_DATE=\"1\">News</H3>\r\n"
                "    <DL><p>\r\n"
                "        <DT><A HREF=\"http://news.example.com/\" ADD_DATE=\"2\"><b>Daily "
                "News</b>  ...http://news.example.com/</A>\r\n"
                "        <DT><A HREF=\"ftp://ftp.example.com/pub/\" ADD_DATE=\"4\"><b>Files</b>  "
                "...ftp://ftp.example.com/pub/</A>\r\n"
                "<DD>Where the files are\r\n"
                "    </DL><p>\r\n"
                "</DL><p>\r\n" +
                ExpectedFooter(2));
}

TEST(BuildBookmarkListTest, ArgumentOneAndTheRunLettersShapeTheHeader) {
  struct Case {
    std::string arg1;
    std::string options;
    std::string body_tag;
  };
  // The letter c adds the background colour and b the link attributes. In the last case c arrives
  // as argument one and b with the run, and both take effect.
  const Case cases[] = {
      {"", "ht", "<BODY >\r\n"},
      {"", "htc", "<BODY  bgcolor=#00ddaa  >\r\n"},
      {"c", "htb", std::string("<BODY  bgcolor=#00ddaa  ") + kLinkAttributes + ">\r\n"},
  };
  for (const Case& c : cases) {
    ListWorld w;
    w.app.cmdline.args[0] = c.arg1;
    w.WriteBookmarks("<TITLE>t</TITLE>");
    EXPECT_EQ(BuildBookmarkList(w.app, bookmarks_test::ListRunOf(w.app, c.options)), 0);
    EXPECT_EQ(w.List(), ExpectedHeader(c.body_tag) + "<TITLE>t * </TITLE>\r\n" + ExpectedFooter(0))
        << c.options;
  }
}

TEST(BuildBookmarkListTest, EmptyFileGivesOneEmptyLineAndTheFooter) {
  ListWorld w;
  w.WriteBookmarks("");
  // An empty file still passes one empty line through, while in a file with text a final line end
  // adds none.
  EXPECT_EQ(BuildBookmarkList(w.app, bookmarks_test::ListRunOf(w.app, "hfgtasnb")), 0);
  EXPECT_EQ(w.List(), "\r\n" + ExpectedFooter(0));
}

TEST(BuildBookmarkListTest, TwoTitleLinesGetTheHeaderTwiceNoTitleNone) {
  ListWorld w;
  // The lone CR separates the two titles. The header hangs on the title line, not on the start of
  // the file.
  w.WriteBookmarks("<TITLE>a</TITLE>\r<TITLE>b</TITLE>");
  BuildBookmarkList(w.app, bookmarks_test::ListRunOf(w.app, ""));
  EXPECT_EQ(w.List(), ExpectedHeader() + "<TITLE>a * </TITLE>\r\n" + ExpectedHeader() +
                          "<TITLE>b * </TITLE>\r\n" + ExpectedFooter(0));
  w.WriteBookmarks("<H1>no title</H1>");
  BuildBookmarkList(w.app, bookmarks_test::ListRunOf(w.app, ""));
  EXPECT_EQ(w.List(), "<H1>no title</H1>\r\n\r\n<HR size=5 width=100%>\r\n" + ExpectedFooter(0));
}

TEST(BuildBookmarkListTest, RunValuesStayOutOfTheSettings) {
  ListWorld w;
  w.app.settings.OptionString = "KEPT";
  // A copy taken before the run, because the run gets its option letters separately and must not
  // store them, or a path it worked out, in the settings.
  const shell::Settings before = w.app.settings;
  w.WriteBookmarks("");
  BuildBookmarkList(w.app, bookmarks_test::ListRunOf(w.app, "hfgtasnb"));
  EXPECT_EQ(w.app.settings.FatPath, before.FatPath);
  EXPECT_EQ(w.app.settings.BookmarkFile, before.BookmarkFile);
  EXPECT_EQ(w.app.settings.OptionString, "KEPT");
  EXPECT_EQ(w.app.settings.OptionsChanged, before.OptionsChanged);
  EXPECT_EQ(w.app.open_page, nullptr);
}

TEST(BuildBookmarkListTest, BookmarkFileComesFromSettingOrArgumentTwo) {
  const std::string line = "<A HREF=\"http://a/\">a</A>";
  {
    ListWorld w;
    w.app.settings.BookmarkFile = "C:\\OTHER\\mine.htm";
    EXPECT_EQ(BuildBookmarkList(w.app, bookmarks_test::ListRunOf(w.app, "ht")), -3);
    w.WriteFile("C:\\OTHER\\MINE.HTM", line);  // found whatever the spelling
    EXPECT_EQ(BuildBookmarkList(w.app, bookmarks_test::ListRunOf(w.app, "ht")), 1);
  }
  {
    ListWorld w;
    // Argument two names a folder, and BOOKMARK.HTM is looked up inside it.
    w.app.cmdline.args[1] = "C:\\Users\\Joe";
    w.WriteFile("C:\\Users\\Joe\\BOOKMARK.HTM", line + "\r" + line);
    EXPECT_EQ(BuildBookmarkList(w.app, bookmarks_test::ListRunOf(w.app, "ht")), 2);
    // Its cookie link names that folder as given.
    w.WriteFile("C:\\Users\\Joe\\BOOKMARK.HTM", "<TITLE>t</TITLE>");
    // In the file URL the drive colon becomes a bar and backslashes become slashes: C:\Users\Joe
    // is written C|/Users/Joe.
    BuildBookmarkList(w.app, bookmarks_test::ListRunOf(w.app, ""));
    EXPECT_NE(w.List().find("file:///C|/Users/Joe/cookies.txt"), std::string::npos);
  }
}

TEST(BuildBookmarkListTest, ListIsWrittenUnderTheLowerCaseNameTheLinksUse) {
  ListWorld w;
  w.WriteBookmarks("x");
  BuildBookmarkList(w.app, bookmarks_test::ListRunOf(w.app, ""));
  EXPECT_TRUE(std::filesystem::exists(w.prefix() / "drive_c" / "SURFKEEP" / "booklist.htm"));

  ListWorld v;
  v.WriteBookmarks("x");
  v.WriteFile("C:\\SURFKEEP\\BookList.Htm", "old");
  BuildBookmarkList(v.app, bookmarks_test::ListRunOf(v.app, ""));
  // An old list in another spelling is replaced under the lower-case name.
  EXPECT_FALSE(std::filesystem::exists(v.prefix() / "drive_c" / "SURFKEEP" / "BookList.Htm"));
  EXPECT_TRUE(std::filesystem::exists(v.prefix() / "drive_c" / "SURFKEEP" / "booklist.htm"));
  EXPECT_EQ(v.List(), "x\r\n" + ExpectedFooter(0));
}

TEST(BuildBookmarkListTest, FailuresBeforeTheLinePass) {
  {
    // Missing bookmark file: -3, an existing list is not touched.
    ListWorld w;
    w.WriteFile(ListWorld::kListPath, "previous list");
    EXPECT_EQ(BuildBookmarkList(w.app, bookmarks_test::ListRunOf(w.app, "hfgtasnb")),
              bookmarks::kInputNotFound);
    EXPECT_EQ(w.List(), "previous list");
  }
  {
    // A folder in the bookmark file's place cannot be opened either.
    ListWorld w;
    // Gives a directory the bookmark file's own name, so the path exists but is not a file.
    std::filesystem::create_directories(w.Host(ListWorld::kBookmarkPath));
    EXPECT_EQ(BuildBookmarkList(w.app, bookmarks_test::ListRunOf(w.app, "hfgtasnb")),
              bookmarks::kInputNotFound);
  }
  {
    // A FatPath without "CACHE": BOOKMARK.HTM in the root of the current drive.
    ListWorld w;
    w.app.settings.FatPath = "C:\\NETSCAPE\\FAT.DB";
    EXPECT_EQ(BuildBookmarkList(w.app, bookmarks_test::ListRunOf(w.app, "")),
              bookmarks::kInputNotFound);
    // An empty file is enough to tell found from not found: 0 instead of -3.
    w.WriteFile("C:\\BOOKMARK.HTM", "");
    EXPECT_EQ(BuildBookmarkList(w.app, bookmarks_test::ListRunOf(w.app, "")), 0);
  }
  {
    // The list file cannot be created: -2.
    ListWorld w;
    w.WriteBookmarks(kSmallNavigatorFile);
    w.app.ProgramDir = "C:\\MISSING\\";
    EXPECT_EQ(BuildBookmarkList(w.app, bookmarks_test::ListRunOf(w.app, "hfgtasnb")),
              bookmarks::kOutputNotWritable);
    EXPECT_FALSE(w.Exists("C:\\MISSING"));
  }
}

TEST(BuildBookmarkListTest, TraceLinesWithExclamationMark) {
  CapturedTrace captured;
  ListWorld w;
  w.app.trace.SetOutput(captured.file());
  // The exclamation mark in argument one turns the trace on. The steps below reuse one world, each
  // starting from the settings the step before left, so their order matters.
  w.app.cmdline.args[0] = "!";
  w.WriteBookmarks(kSmallNavigatorFile);
  EXPECT_EQ(BuildBookmarkList(w.app, bookmarks_test::ListRunOf(w.app, "hfgtasnb")), 2);
  // The ## line and the options come after both files are open; the unwritable case below stops
  // before them. The letters are traced in upper case behind the argument's own mark.
  EXPECT_EQ(captured.Text(), "\r\nC:\\NETSCAPE\\BOOKMARK.HTM\r\n##\r\nOptions: !HFGTASNB\r\n");

  CapturedTrace missing;
  w.app.trace.SetOutput(missing.file());
  w.app.settings.FatPath.clear();  // Navigator's folder is now the program's
  EXPECT_EQ(BuildBookmarkList(w.app, bookmarks_test::ListRunOf(w.app, "h")), -3);
  EXPECT_EQ(missing.Text(), "File not found: C:\\SURFKEEP\\BOOKMARK.HTM\r\n");

  CapturedTrace unwritable;
  w.app.trace.SetOutput(unwritable.file());
  // FatPath is still empty from the step above, so the bookmark file is now named directly.
  w.app.settings.BookmarkFile = ListWorld::kBookmarkPath;
  w.app.ProgramDir = "C:\\MISSING\\";
  EXPECT_EQ(BuildBookmarkList(w.app, bookmarks_test::ListRunOf(w.app, "h")), -2);
  EXPECT_EQ(
      unwritable.Text(),
      "\r\nC:\\NETSCAPE\\BOOKMARK.HTM\r\nUnable to open output: C:\\MISSING\\BOOKLIST.HTM\r\n");

  CapturedTrace silent;
  w.app.trace.SetOutput(silent.file());
  // Without the mark the trace stays empty although the run succeeds. ProgramDir is set back so
  // that the list can be written.
  w.app.cmdline.args[0].clear();
  w.app.ProgramDir = "C:\\SURFKEEP\\";
  EXPECT_EQ(BuildBookmarkList(w.app, bookmarks_test::ListRunOf(w.app, "hfgtasnb")), 2);
  EXPECT_EQ(silent.Text(), "");
}

// The line rule of the bookmark file: a line ends at CR (a LF right after it
// belongs to the line end) and at a lone LF, Ctrl-Z ends the input.
TEST(BookmarkFileLinesTest, LineEndsCtrlZAndNulBytes) {
  const std::string a = "<A HREF=\"http://a/\">a</A>";
  const std::string b = "<A HREF=\"http://b/\">b</A>";
  struct Case {
    const char* name;
    std::string file;
    std::string lines;  // the list before its footer
    int count;
  };
  // Lines are written with CR LF, whatever ended them in the file. Ctrl-Z right after a line end
  // adds no further line; inside a line it ends that line, and the text before it is kept.
  const Case cases[] = {
      {"cr_lf", a + "\r\n" + b, a + "\r\n" + b + "\r\n", 2},
      {"cr_only", a + "\r" + b + "\r", a + "\r\n" + b + "\r\n", 2},
      // Only what follows the last line end makes one more line.
      {"trailing_blank", a + "\r\n ", a + "\r\n \r\n", 1},
      // A file written on the host: LF alone ends each line.
      {"lf_only", a + "\n" + b + "\n", a + "\r\n" + b + "\r\n", 2},
      // LF then CR is two line ends, the second one an empty line.
      {"lf_cr", a + "\n\r" + b, a + "\r\n\r\n" + b + "\r\n", 2},
      {"ctrl_z_in_the_middle", a + "\r\n" + "\x1a" + b + "\r\n", a + "\r\n", 1},
      {"ctrl_z_inside_a_line", "<DL>\x1a" + b, "<DL>\r\n", 0},
      {"nul_bytes_kept", std::string("<DD>x\0y\r\n", 10) + a,
       std::string("<DD>x\0y\r\n", 10) + a + "\r\n", 1},
  };
  for (const Case& c : cases) {
    ListWorld w;
    w.WriteBookmarks(c.file);
    EXPECT_EQ(BuildBookmarkList(w.app, bookmarks_test::ListRunOf(w.app, "ht")), c.count) << c.name;
    EXPECT_EQ(w.List(), c.lines + ExpectedFooter(c.count)) << c.name;
  }
}

TEST(BookmarkFileLinesTest, LineEndSplitAcrossReadBlocks) {
  // The CR is the last byte of the first 4095-byte block, its LF the first of
  // the next: still one line end.
  const size_t block = bookmarks::kBookmarkReadBuffer;
  // The 4 characters of <DD> plus block - 5 make block - 1 bytes, so with 4095 the CR is byte 4095
  // and the LF byte 4096.
  const std::string first = "<DD>" + std::string(block - 5, 'x');
  const std::string second = "<A HREF=\"http://a/\">a</A>";
  ListWorld w;
  w.WriteBookmarks(first + "\r\n" + second);
  ASSERT_EQ(first.size() + 1, block);
  EXPECT_EQ(BuildBookmarkList(w.app, bookmarks_test::ListRunOf(w.app, "ht")), 1);
  EXPECT_EQ(w.List(), first + "\r\n" + second + "\r\n" + ExpectedFooter(1));
}

TEST(BookmarkFileLinesTest, TenMegabyteLinesPassWhole) {
  // Ten MiB is about 2560 read blocks, so one line has to be joined from that many reads without a
  // cut. The link line also goes through the rewriting of title and address, not just a copy.
  const std::string title(10 * 1024 * 1024, 't');
  ListWorld w;
  w.WriteBookmarks("<DD>" + title + "\r\n<DT><A HREF=\"http://a/\">" + title + "</A>\r\n");
  EXPECT_EQ(BuildBookmarkList(w.app, bookmarks_test::ListRunOf(w.app, "hta")), 1);
  // Compared without printing: a failure would dump megabytes.
  EXPECT_TRUE(w.List() == "<DD>" + title + "\r\n<DT><A HREF=\"http://a/\"><b>" + title +
                              "</b>  ...http://a/</A>\r\n" + ExpectedFooter(1));
}

TEST(BookmarkListFaultsTest, FullDiskRaisesTheIoErrorAndClosesTheList) {
  ListWorld w;
  w.WriteBookmarks(kSmallNavigatorFile);
  w.WriteFile("C:\\SURFKEEP\\booklist.htm", "the last good list");
  {
    // A file size limit of 0 makes writing data to a file fail. It holds for the whole process, so
    // the input files are written before it and the scope ends before the final checks.
    testing_support::ScopedLimit full_disk(RLIMIT_FSIZE, 0);
    try {
      BuildBookmarkList(w.app, bookmarks_test::ListRunOf(w.app, "hfgtasnb"));
      ADD_FAILURE() << "no I/O error";
    } catch (const win::IoError& e) {
      EXPECT_EQ(e.code(), win::kDiskFull);
    }
  }
  EXPECT_EQ(w.app.open_page, nullptr);
  // The old text survives because new content may take the list's place only once a run has
  // succeeded.
  EXPECT_EQ(w.ReadFile("C:\\SURFKEEP\\booklist.htm"), "the last good list");
}

TEST(BookmarkListFaultsTest, ReadErrorRaisesTheIoError) {
  // Reading a process's own memory file at offset 0 fails with EIO.
  ListWorld w;
  std::filesystem::create_directories(w.Host("C:\\NETSCAPE\\"));
  // The link can be opened, so the run gets past the -3 check and fails only when it reads.
  std::filesystem::create_symlink("/proc/self/mem", w.Host("C:\\NETSCAPE\\") / "BOOKMARK.HTM");
  w.WriteFile("C:\\SURFKEEP\\booklist.htm", "the last good list");
  EXPECT_THROW(BuildBookmarkList(w.app, bookmarks_test::ListRunOf(w.app, "hfgtasnb")),
               win::IoError);
  EXPECT_EQ(w.app.open_page, nullptr);
  // The run that ended early put no partial list in place.
  EXPECT_EQ(w.ReadFile("C:\\SURFKEEP\\booklist.htm"), "the last good list");
  // The old list is alone in the folder, so the failed run left no unfinished output under another
  // name.
  EXPECT_EQ(w.Names("C:\\SURFKEEP"), std::set<std::string>{"booklist.htm"});
}

}  // namespace
