// Preparing the local directory: the free-space question, creating it, and
// the files already in it.
#include "saving/local_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "cacheindex/scan_command.h"
#include "save_world.h"
#include "saving/localize_page.h"
#include "shell/settings.h"
#include "win/files/folder_lock.h"

namespace saving {
namespace {

using saving_test::SaveWorld;

// Checks how a local directory is made ready for saving: enough free space or the user's consent,
// then the directory created, or the files already in it erased or kept. SaveWorld supplies an
// application whose message boxes are recorded and answered from a prepared list. PrepareLocalDir
// reports 0 when the directory can be used, -5 when the user declined and -7 when it cannot be
// made.
TEST(FreeSpaceTest, TextAndThresholds) {
  struct Case {
    int64_t bytes;
    const char* text;
  } texts[] = {
      {0, "0.000"},       {-1, "-0.000"},       {65536, "0.063"},
      {536870, "0.512"},  {1048576, "1.000"},   {1294483488, "1234.516"},
      {1048575, "1.000"}, {10485759, "10.000"}, {-1048576, "-1.000"},
  };
  // Bytes divided by 1048576 and rounded to three places: 65536 gives 0.0625, written 0.063. The
  // sign survives rounding to zero, so -1 is written "-0.000".
  for (const Case& c : texts) EXPECT_EQ(MegabytesText(c.bytes), c.text) << c.bytes;
  struct Low {
    int64_t bytes;
    bool all_pages;
    bool asks;
  } lows[] = {
      {524288, false, true},   {524288, true, true},    {5242880, false, false},
      {5242880, true, true},   {10485760, true, false}, {1048575, false, true},
      {1048576, false, false}, {10485759, true, true},  {-1, false, true},
  };
  // One page needs 1048576 bytes and all pages ten times that; exactly the limit is enough. The
  // bytes decide, not the text: 1048575 is shown as 1.000 and still asks.
  for (const Low& l : lows) EXPECT_EQ(LowSpace(l.bytes, l.all_pages), l.asks) << l.bytes;
}

TEST(PrepareLocalDirTest, DriveThatCannotBeAskedGetsTheQuestion) {
  SaveWorld w;
  w.run->Save.SaveAddress = "X";
  for (const char* path : {"\\\\SERVER\\SHARE\\LOCAL.H", "Q:\\LOCAL.H"}) {
    w.ui.boxes.clear();
    w.ui.answers = {shell::IdNo};
    EXPECT_EQ(PrepareLocalDir(w.app, *w.run, path), -5);
    ASSERT_EQ(w.ui.boxes.size(), 1u);
    EXPECT_EQ(w.ui.boxes[0].text,
              "Free disk space -0.000 MBytes\r\n\r\nThere might be too little disk space. "
              "Proceed ?");
    EXPECT_EQ(w.ui.boxes[0].buttons, shell::Buttons::YesNo);
  }
}

TEST(PrepareLocalDirTest, NewEmptyAndMissingParent) {
  SaveWorld w;
  w.run->Save.SaveAddress = "X";
  w.run->Save.KeepExistingFiles = true;
  EXPECT_EQ(PrepareLocalDir(w.app, *w.run, "C:\\SURFKEEP\\NEW.H"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(w.Host("C:\\SURFKEEP\\NEW.H")));
  EXPECT_FALSE(w.run->Save.KeepExistingFiles);
  // Existing and empty, or holding only folders: no question.
  std::filesystem::create_directories(w.Host("C:\\SURFKEEP\\NEW.H") / "sub");
  EXPECT_EQ(PrepareLocalDir(w.app, *w.run, "C:\\SURFKEEP\\NEW.H"), 0);
  EXPECT_TRUE(w.ui.boxes.empty());
  EXPECT_EQ(PrepareLocalDir(w.app, *w.run, "C:\\NOPE\\NEW.H"), -7);
}

// A plain file where the directory should be: nothing could be saved into it,
// and every copy would end the program with "Disk full ?". It cannot be made,
// as a missing parent cannot; the files beside it stay.
TEST(PrepareLocalDirTest, PlainFileInThePlaceOfTheDirectoryCannotBeUsed) {
  SaveWorld w;
  w.run->Save.SaveAddress = "X";
  w.WriteFile("C:\\SURFKEEP\\FILE.H", "mine");
  EXPECT_EQ(PrepareLocalDir(w.app, *w.run, "C:\\SURFKEEP\\FILE.H"), -7);
  EXPECT_EQ(w.ReadFile("C:\\SURFKEEP\\FILE.H"), "mine");
  EXPECT_TRUE(w.ui.boxes.empty());
}

// Another run holds the folder: the run stops at once and nothing in it is
// looked at or erased; once the folder is free, what runs killed outright
// left there (temporaries no writer holds, the page a rewrite had moved
// aside) goes first, so it is neither asked about nor in the way.
TEST(PrepareLocalDirTest, AFolderAnotherRunHoldsIsLeftAndLeftoversGo) {
  SaveWorld w;
  const std::string dir = saving_test::kLocalDir;
  w.WriteFile(dir + "\\a.htm", "a");
  w.run->Letters = shell::ParseRunLetters(w.app.cmdline, "o");
  w.run->Save.SaveAddress = "X";
  {
    win::FolderLock other;
    ASSERT_EQ(other.Lock(w.env, dir), 0);
    EXPECT_EQ(PrepareLocalDir(w.app, *w.run, dir), cacheindex::kScanLocalDirBusy);
    EXPECT_TRUE(w.Exists(dir + "\\a.htm"));
    EXPECT_TRUE(w.ui.boxes.empty());
  }
  w.run->Save.LocalDirLock.Unlock();
  ASSERT_TRUE(w.ui.boxes.empty());
  std::filesystem::remove(w.Host(dir + "\\a.htm"));
  w.WriteFile(dir + "\\.~_INDEX0a.HTM.99999-0123456789abcdef.tmp", "left");
  w.WriteFile(dir + "\\" + kRewriteTempName, "page moved aside");
  w.run->Letters = shell::ParseRunLetters(w.app.cmdline, "");
  EXPECT_EQ(PrepareLocalDir(w.app, *w.run, dir), 0);
  EXPECT_TRUE(w.ui.boxes.empty());  // no files: no question
  EXPECT_TRUE(w.Names(dir).empty());
  EXPECT_TRUE(w.run->Save.LocalDirLock.Held());
}

TEST(PrepareLocalDirTest, ExistingFilesErasedKeptOrCancelled) {
  struct Case {
    const char* letters;
    int answer;
    int result;
    bool asked;
    bool files_left;
    bool keep;
  } cases[] = {
      {"", shell::IdYes, 0, true, false, false},
      {"", shell::IdNo, 0, true, true, true},
      {"", shell::IdCancel, -5, true, true, false},
      {"o", 0, 0, false, false, false},
      {"j", 0, 0, false, false, false},  // J implies O
  };
  for (const Case& c : cases) {
    SaveWorld w;
    const std::string dir = saving_test::kLocalDir;
    w.WriteFile(dir + "\\a.htm", "a");
    w.WriteFile(dir + "\\.hidden", "h");
    w.WriteFile(dir + "\\sub\\inner.htm", "i");
    w.run->Letters = shell::ParseRunLetters(w.app.cmdline, c.letters);
    w.run->Save.SaveAddress = "X";
    if (c.answer != 0) w.ui.answers = {c.answer};
    EXPECT_EQ(PrepareLocalDir(w.app, *w.run, dir), c.result) << c.letters << c.answer;
    EXPECT_EQ(w.ui.boxes.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(w.ui.boxes[0].text,
                "Delete existing files from localization directory ? \r\n\r\n(if you press No, "
                "directory will be used as is)");
    }
    EXPECT_EQ(w.Exists(dir + "\\a.htm"), c.files_left);
    EXPECT_EQ(w.Exists(dir + "\\.hidden"), c.files_left);
    EXPECT_TRUE(w.Exists(dir + "\\sub\\inner.htm"));  // folders and their files stay
    EXPECT_EQ(w.run->Save.KeepExistingFiles, c.keep);
  }
}

TEST(EraseFilesTest, ShowsItsLineAndLeavesWhatCannotGo) {
  SaveWorld w;
  const std::string dir = std::string(saving_test::kLocalDir) + "\\";
  w.WriteFile(dir + "a.htm", "a");
  w.WriteFile(dir + "b.gif", "b");
  w.WriteFile(dir + "c.htm", "c");
  // Clears every permission first and then gives back the owner's read right, leaving a read-only
  // file.
  std::filesystem::permissions(w.Host(dir + "a.htm"), std::filesystem::perms::all,
                               std::filesystem::perm_options::remove);
  std::filesystem::permissions(w.Host(dir + "a.htm"), std::filesystem::perms::owner_read,
                               std::filesystem::perm_options::add);
  // On a POSIX system a read-only file can still be removed when its folder is writable, so
  // EraseFiles has to respect the permission by itself.
  EraseFiles(w.app, dir, "*.htm");  // the read-only one stays, without a report
  EXPECT_TRUE(w.Exists(dir + "a.htm"));
  EXPECT_FALSE(w.Exists(dir + "c.htm"));
  // Outside the pattern, so it is left alone.
  EXPECT_TRUE(w.Exists(dir + "b.gif"));
  EXPECT_TRUE(w.ui.boxes.empty());
  EXPECT_TRUE(w.ui.progress.back().ends_with("|erasing old files"));
}

}  // namespace
}  // namespace saving
