#include "bookmarks/list_run.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using bookmarks::BookmarkFilePath;
using bookmarks::ListNavigatorDir;
using bookmarks::ListRunLetters;

struct DirCase {
  const char* name;
  std::string arg2;
  std::string fat_path;
  std::string program_dir;
  std::string expected;
};
// Names the case in test output instead of dumping its bytes.
void PrintTo(const DirCase& c, std::ostream* os) { *os << c.name; }

class ListNavigatorDirTest : public ::testing::TestWithParam<DirCase> {};

TEST_P(ListNavigatorDirTest, FormsTheListsOwnCopy) {
  const DirCase& c = GetParam();
  shell::Settings settings;
  settings.FatPath = c.fat_path;
  shell::CommandLine cmdline;
  cmdline.args[1] = c.arg2;
  EXPECT_EQ(ListNavigatorDir(c.program_dir, settings, cmdline), c.expected);
}

const std::string k79(79, 'x');
const std::string k80(80, 'y');

INSTANTIATE_TEST_SUITE_P(
    Cases, ListNavigatorDirTest,
    ::testing::Values(
        // Argument 2 is taken as given, not upper-cased, and gets its backslash.
        DirCase{"arg2_as_given", "d:\\Nav\\User", "C:\\N\\CACHE\\FAT.DB", "C:\\P\\",
                "d:\\Nav\\User\\"},
        DirCase{"arg2_with_backslash", "D:\\n\\", "", "C:\\P\\", "D:\\n\\"},
        // "/" counts as absent: the part of FatPath before "CACHE", found case-blind.
        DirCase{"slash_uses_fat_path", "/", "C:\\Netscape\\Cache\\fat.db", "C:\\P\\",
                "C:\\Netscape\\"},
        DirCase{"fat_path_lower_case", "", "c:\\nav\\cache\\FAT.DB", "C:\\P\\", "c:\\nav\\"},
        DirCase{"fat_path_first_cache", "", "C:\\MYCACHE\\CACHE\\FAT.DB", "C:\\P\\", "C:\\MY\\"},
        // A FatPath without "CACHE" gives the root of the current drive.
        DirCase{"fat_path_without_cache", "", "C:\\NAV\\FAT.DB", "C:\\P\\", "\\"},
        DirCase{"no_fat_path_program_dir", "", "", "C:\\SURFKEEP\\", "C:\\SURFKEEP\\"},
        DirCase{"empty_everything", "", "", "", "\\"},
        // At most 80 characters; a text of 80 gets no backslash, of 79 it does.
        DirCase{"arg2_cut_to_80", k80 + "zzz", "", "C:\\P\\", k80},
        DirCase{"arg2_of_79", k79, "", "C:\\P\\", k79 + "\\"},
        DirCase{"fat_part_cut_to_80", "", k80 + "\\CACHE\\FAT.DB", "C:\\P\\", k80},
        // A program folder longer than 80 is cut, then back to its last backslash.
        DirCase{"long_program_dir", "", "",
                "C:\\" + std::string(70, 'a') + "\\" + std::string(20, 'b') + "\\",
                "C:\\" + std::string(70, 'a') + "\\"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListRunLettersTest, ArgumentOneGoesFirstAndAllIsCutAndUpperCased) {
  shell::CommandLine cmdline;
  EXPECT_EQ(ListRunLetters(cmdline, "hfgtasnb"), "HFGTASNB");
  cmdline.args[0] = "!c";
  EXPECT_EQ(ListRunLetters(cmdline, "hfgta"), "!CHFGTA");
  // Only a..z change; the cut to 80 applies to the joined text.
  EXPECT_EQ(ListRunLetters(cmdline, std::string(100, 'h') + "\xe4"), "!C" + std::string(78, 'H'));
}

TEST(ListRunLettersTest, ParsesOnlyTheLettersThatActOnTheList) {
  bookmarks::ListLetters l = bookmarks::ParseListLetters("!HGFPTACB");
  EXPECT_TRUE(l.H && l.G && l.F && l.P && l.T && l.A && l.C && l.B && l.Trace);
  l = bookmarks::ParseListLetters("SWDUhgf");  // lower case is not a run letter
  EXPECT_FALSE(l.H || l.G || l.F || l.P || l.T || l.A || l.C || l.B || l.Trace);
}

TEST(BookmarkFilePathTest, SetFileWinsElseBookmarkHtmInNavigatorDir) {
  shell::Settings settings;
  EXPECT_EQ(BookmarkFilePath(settings, "C:\\NAV\\"), "C:\\NAV\\BOOKMARK.HTM");
  EXPECT_EQ(BookmarkFilePath(settings, "\\"), "\\BOOKMARK.HTM");
  settings.BookmarkFile = "D:\\other\\book.htm";
  EXPECT_EQ(BookmarkFilePath(settings, "C:\\NAV\\"), "D:\\other\\book.htm");
  EXPECT_EQ(bookmarks::ListFilePath("C:\\SURFKEEP\\"), "C:\\SURFKEEP\\BOOKLIST.HTM");
}

}  // namespace
