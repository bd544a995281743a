// The output page and its fatal write check.
#include "pages/output_page.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

namespace {

using testing_support::TestWorld;

TEST(OutputPage, WritesExactlyAndCreatesNewPagesInLowerCase) {
  TestWorld w;
  ASSERT_EQ(pages::OpenOutputPage(w.app, "C:\\SURFKEEP\\CACHE.HTM"), 0);
  pages::WriteOrFail(w.app, "<HTML>\r\n");
  // Flushed at once: the bytes are on disk before the page is closed.
  EXPECT_EQ(w.ReadFile("C:\\SURFKEEP\\CACHE.HTM"), "<HTML>\r\n");
  pages::WriteOrFail(w.app, "");
  pages::WriteOrFail(w.app, "x");
  w.app.OutputPage.Close();
  EXPECT_TRUE(std::filesystem::exists(w.prefix() / "drive_c/SURFKEEP/cache.htm"));
  EXPECT_FALSE(std::filesystem::exists(w.prefix() / "drive_c/SURFKEEP/CACHE.HTM"));
  EXPECT_EQ(w.ReadFile("c:\\surfkeep\\Cache.Htm"), "<HTML>\r\nx");

  // A page already there under another spelling is emptied and takes the
  // lower-case name, so that the links between the pages reach it.
  w.WriteFile("C:\\SURFKEEP\\SAVED.HTM", "old text");
  ASSERT_EQ(pages::OpenOutputPage(w.app, "C:\\SURFKEEP\\SAVED.HTM"), 0);
  pages::WriteOrFail(w.app, "new");
  w.app.OutputPage.Close();
  EXPECT_EQ(w.ReadFile("C:\\SURFKEEP\\SAVED.HTM"), "new");
  EXPECT_TRUE(std::filesystem::exists(w.prefix() / "drive_c/SURFKEEP/saved.htm"));
  EXPECT_FALSE(std::filesystem::exists(w.prefix() / "drive_c/SURFKEEP/SAVED.HTM"));

  EXPECT_EQ(pages::LowerCasePageName("C:\\SURFKEEP\\BOOKLIST.HTM"), "C:\\SURFKEEP\\booklist.htm");
  EXPECT_NE(pages::OpenOutputPage(w.app, "C:\\NO\\SUCH\\DIR\\CACHE.HTM"), 0);
}

TEST(OutputPage, AFullDiskEndsTheProgramWithTheBox) {
  TestWorld w;
  // Drive D: is a folder whose CACHE.HTM leads to a device that is always full.
  std::filesystem::path folder = w.prefix() / "full_drive";
  std::filesystem::create_directories(folder);
  std::filesystem::create_symlink("/dev/full", folder / "CACHE.HTM");
  std::filesystem::create_directory_symlink(folder, w.prefix() / "dosdevices" / "d:");
  ASSERT_EQ(pages::OpenOutputPage(w.app, "D:\\CACHE.HTM"), 0);
  try {
    pages::WriteOrFail(w.app, "<HTML>\r\n");
    FAIL() << "the write did not end the program";
  } catch (const shell::ProgramEnded& e) {
    EXPECT_EQ(e.code, 1);
  }
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].text, "Unable to write index. Disk full ?");
  EXPECT_EQ(w.ui.boxes[0].caption, "Surfkeep ERROR");
}

TEST(OutputPage, WritingWithNoPageOpenEndsTheProgramToo) {
  TestWorld w;
  EXPECT_THROW(pages::WriteOrFail(w.app, "x"), shell::ProgramEnded);
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].text, "Unable to write index. Disk full ?");
}

}  // namespace
