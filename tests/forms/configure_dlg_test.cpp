// The configure dialog opened from the main window's "&Configure": the
// fields show the stored paths, "&Save current" saves them as typed,
// "&Cancel" changes nothing, and "Search to &Configure" runs the disk search
// under the progress window and leaves the program configured.
#include "forms/configure_dlg.h"

#include <gtest/gtest.h>

#include <functional>

#include "cacheindex/save_request.h"
#include "forms/main_win.h"
#include "shell/settings.h"
#include "support/test_world.h"

namespace {

using forms::TConfigureDlg;

constexpr const char* kConfig = "C:\\SURFKEEP\\Surfkeep.CFG";
// Each line ends in CR LF, the last one too, because the tests compare the whole file byte for
// byte with what the program leaves on disk.
constexpr const char* kStored =
    "VER=5.00\r\nFAT=C:\\NS\\CACHE\\FAT.DB\r\nRUN=C:\\NS\\NETSCAPE.EXE\r\nBMF=C:\\NS\\B.HTM\r\n"
    "WCP=C:\\SURFKEEP\\\r\nOPT=hfgtasnbw\r\n";

struct ConfigureWorld : testing_support::TestWorld {
  cacheindex::NoSaving saving;
  forms::TMainWin win{app, saving};

  void Open(const std::function<void(TConfigureDlg&)>& act) {
    // The hook plays the user: Configure1Click runs it while the dialog is up, and act presses the
    // buttons. It holds act by reference, so it is good only until Open returns, and each opening
    // needs its own call.
    win.ConfigureDlg.RunModal = [&](TConfigureDlg& dlg) {
      EXPECT_TRUE(dlg.Visible);
      act(dlg);
    };
    win.Configure1Click();
    EXPECT_FALSE(win.ConfigureDlg.Visible);
  }
};

TEST(ConfigureDlgTest, FieldsShowTheStoredPathsAndSaveCurrentTakesThemAsTyped) {
  ConfigureWorld w;
  w.WriteFile(kConfig, kStored);
  w.win.FormCreate();
  w.Open([](TConfigureDlg& dlg) {
    EXPECT_EQ(dlg.CacheFatPath.Text, "C:\\NS\\CACHE\\FAT.DB");
    EXPECT_EQ(dlg.NavigatorPath.Text, "C:\\NS\\NETSCAPE.EXE");
    EXPECT_EQ(dlg.BookmarkPath.Text, "C:\\NS\\B.HTM");
    // The lower-case drive and the trailing blank must reach both the settings and the file
    // unchanged, so nothing may trim or normalize typed text. The emptied bookmark field still
    // gets its line, as a bare BMF=.
    dlg.CacheFatPath.Text = "d:\\other cache\\fat.db ";
    dlg.BookmarkPath.Text = "";
    dlg.AcceptButtonClick();
  });
  EXPECT_EQ(w.app.settings.FatPath, "d:\\other cache\\fat.db ");
  EXPECT_EQ(w.ReadFile(kConfig),
            "VER=5.00\r\nFAT=d:\\other cache\\fat.db \r\nRUN=C:\\NS\\NETSCAPE.EXE\r\nBMF=\r\n"
            "WCP=C:\\SURFKEEP\\\r\nOPT=hfgtasnbw\r\n");
  EXPECT_TRUE(w.ui.boxes.empty());
}

TEST(ConfigureDlgTest, CancelChangesNothingAndEachOpeningShowsTheSettingsAgain) {
  ConfigureWorld w;
  w.WriteFile(kConfig, kStored);
  w.win.FormCreate();
  w.Open([](TConfigureDlg& dlg) {
    dlg.NavigatorPath.Text = "typed, then cancelled";
    dlg.CancelButtonClick();
  });
  EXPECT_EQ(w.app.settings.NavigatorExe, "C:\\NS\\NETSCAPE.EXE");
  EXPECT_EQ(w.ReadFile(kConfig), kStored);
  // The same dialog object opens a second time, so the cancelled text would still stand in the
  // field if opening did not fill it from the settings.
  w.Open([](TConfigureDlg& dlg) {
    EXPECT_EQ(dlg.NavigatorPath.Text, "C:\\NS\\NETSCAPE.EXE");
    dlg.CancelButtonClick();
  });
}

TEST(ConfigureDlgTest, SearchRunsUnderTheProgressWindowAndConfiguresAFirstStart) {
  ConfigureWorld w;
  w.win.FormCreate();  // no settings file: the first-run message
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  // These files come after FormCreate, so the start above had nothing configured. They can be
  // empty because the search accepts them without any contents.
  w.WriteFile("C:\\Program Files\\Netscape\\Program\\netscape.exe", "");
  w.WriteFile("C:\\Program Files\\Netscape\\Users\\Me\\Cache\\fat.db", "");
  w.WriteFile("C:\\Program Files\\Netscape\\Users\\Me\\bookmark.htm", "");
  // The answers are queued before the dialog opens because the whole search, questions included,
  // runs inside the one ConfigButtonClick call.
  w.ui.answers = {shell::IdYes, shell::IdYes, shell::IdYes};
  w.Open([](TConfigureDlg& dlg) { dlg.ConfigButtonClick(); });
  ASSERT_GE(w.ui.progress.size(), 3u);
  EXPECT_EQ(w.ui.progress[0], "show");
  EXPECT_EQ(w.ui.progress[2], "paint|searching disk(s) for files|");
  EXPECT_EQ(w.ui.progress[3], "paint|Searching disk C:\\|");
  EXPECT_EQ(w.ui.progress.back(), "hide");
  EXPECT_EQ(w.ui.boxes.back().text, "Configuration saved to disk !");
  EXPECT_EQ(w.app.settings.FatPath, "C:\\Program Files\\Netscape\\Users\\Me\\Cache\\fat.db");
  EXPECT_FALSE(w.app.wait.Visible);
  // The next start is configured: no message.
  EXPECT_TRUE(shell::LoadSettings(w.app, w.app.settings));
}

}  // namespace
