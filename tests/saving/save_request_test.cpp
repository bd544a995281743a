// The saving steps of a save request as the scan command asks for them: the
// local directory formed from the requested name, the diskette reminder, and
// the result question with the save index page.
#include <gtest/gtest.h>

#include "cacheindex/scan_command.h"
#include "saving/local_dir.h"
#include "saving/save_pages.h"
#include "shell/messages.h"
#include "support/dde_fake.h"
#include "support/navigator_world.h"
#include "support/program_start_fake.h"
#include "win/stores/registry.h"

namespace saving {
namespace {

using nav_world::NavigatorWorld;

TEST(FormLocalDirTest, NamesBecomeDirectoriesEndingInH) {
  struct Case {
    const char* name;
    const char* local_dir;
  };
  const Case cases[] = {
      {"LOCAL", "C:\\SURFKEEP\\LOCAL.H"},
      {"LOCAL.XYZ", "C:\\SURFKEEP\\LOCAL.H"},
      {".TMP", "C:\\SURFKEEP\\LOCAL.H"},
      {"D:\\KEEP\\OLD.PAGES", "D:\\KEEP\\OLD.H"},
      {"D:\\KEEP\\NEW\\", "D:\\KEEP\\NEW.H"},
      // A dot in a folder of the path is not where the name is cut.
      {"C:\\MY.DIR\\PAGES", "C:\\MY.DIR\\PAGES.H"},
      {"C:\\MY.DIR\\OLD.PAGES", "C:\\MY.DIR\\OLD.H"},
      {"A:\\PAGES", "A:\\PAGES.H"},
  };
  NavigatorWorld w;
  w.MakeRun("l");
  SavePages steps;
  for (const Case& c : cases) EXPECT_EQ(steps.FormLocalDir(w.app, c.name), c.local_dir) << c.name;
}

// The reminder comes before anything else the preparation asks (here the
// free-space question of a drive that is not there).
TEST(SavePagesTest, DisketteDrivesAskForADisketteFirst) {
  struct Case {
    const char* local_dir;
    bool diskette;
  };
  const Case cases[] = {
      {"A:\\PAGES.H", true},
      {"B:\\PAGES.H", true},
      {"a:\\PAGES.H", false},  // capital letters only
      {"Q:\\PAGES.H", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.local_dir);
    NavigatorWorld w;
    w.MakeRun("l");
    w.run->Save.SaveAddress = "X";
    SavePages steps;
    w.run->Save.LocalDir = c.local_dir;
    EXPECT_EQ(steps.PrepareLocalDir(w.app, *w.run), cacheindex::kScanDeclined);
    ASSERT_EQ(w.ui.boxes.size(), c.diskette ? 2u : 1u);
    if (c.diskette) {
      EXPECT_EQ(w.ui.boxes[0].text, "Insert diskette please !");
    }
    EXPECT_TRUE(w.ui.boxes.back().text.starts_with("Free disk space -0.000 MBytes"));
  }
}

TEST(SavePagesTest, SaveResultOffersTheSaveIndexPage) {
  NavigatorWorld w;
  w.MakeRun("l");
  SavePages steps;
  w.run->Save.LocalDir = "C:\\SURFKEEP\\LOCAL.H";
  w.run->Save.SaveIndexName = "HTTP_WWW.HTM";
  w.ui.answers = {shell::IdNo};
  cacheindex::ReportScanResult(w.app, w.app.settings, false, *w.run, 4, steps);
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].text,
            "4 files transfered.\r\n\r\nIndex of saved pages is :\r\nC:\\SURFKEEP\\LOCAL.H\\"
            "HTTP_WWW.HTM\r\n\r\nSend the index to Navigator now ? \r\n(Click No to Copy "
            "address to clipboard!)");
  EXPECT_EQ(w.clipboard.GetText(), "file:///C|/SURFKEEP/LOCAL.H/HTTP_WWW.HTM");
  EXPECT_TRUE(w.Exists("C:\\SURFKEEP\\SAVED.HTM"));  // rebuilt before the question

  // Yes on a save result hands the page over without touching the cache check.
  w.ui.answers = {shell::IdYes};
  cacheindex::ReportScanResult(w.app, w.app.settings, false, *w.run, 4, steps);
  EXPECT_EQ(w.CheckServer(), -1);
  ASSERT_EQ(w.starter.calls.size(), 1u);
  EXPECT_EQ(w.starter.calls[0].command_line,
            std::string(nav_world::kNavigatorExe) + " file:///C|/SURFKEEP/LOCAL.H/HTTP_WWW.HTM");

  // Every count gets the question, also one above 20000.
  w.run->Save.LocalDir = "D:\\KEEP\\OLD.H";
  w.run->Save.SaveIndexName = "";
  cacheindex::ReportScanResult(w.app, w.app.settings, false, *w.run, 20001, steps);
  EXPECT_EQ(w.ui.boxes.back().caption, "Surfkeep Result");
  EXPECT_EQ(w.ui.boxes.back().text,
            "20001 files transfered.\r\n\r\nIndex of saved pages is :\r\nD:\\KEEP\\OLD.H\\"
            "\r\n\r\nSend the index to Navigator now ? \r\n(Click No to Copy address to "
            "clipboard!)");
}

}  // namespace
}  // namespace saving
