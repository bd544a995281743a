// The main window's handlers as a user meets them: first start, the buttons'
// auto close, the exit question, the defaults, the cache check put back on
// close, and errors that leave the window usable.
#include "forms/main_win.h"

#include <gtest/gtest.h>

#include "cacheindex/scan_command.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "support/dde_fake.h"
#include "support/navigator_world.h"
#include "support/program_start_fake.h"
#include "win/files/errors.h"
#include "win/stores/help.h"
#include "win/stores/registry.h"

namespace {

using nav_world::NavigatorWorld;

constexpr const char* kFirstRunMessage =
    "Configuration must be set on the first run or when reinstalling Navigator or "
    "Surfkeep!\r\n\r\nGo to Options /Configure to set paths to Navigator.";
constexpr const char* kConfig = "C:\\SURFKEEP\\Surfkeep.CFG";

// A world whose settings file points at its Navigator folder.
struct ConfiguredWorld : NavigatorWorld {
  // The settings file is written here, before a test calls FormCreate, which reads it. Tests pass
  // their own option letters to switch behaviour on, such as z for closing after a button or x for
  // saving without a question.
  explicit ConfiguredWorld(const std::string& options = "hfgtasnb") {
    WriteFile(kConfig, "VER=5.00\r\nFAT=" + std::string(nav_world::kFatPath) + "\r\nRUN=" +
                           nav_world::kNavigatorExe + "\r\nBMF=" + nav_world::kBookmarkFile +
                           "\r\nWCP=C:\\SURFKEEP\\\r\nOPT=" + options + "\r\n");
    WriteNavigator(Pages(2));
  }
};

// Records what the window asks of the help system.
struct RecordingViewer : win::HelpViewer {
  std::vector<std::string> shown;
  int closed = 0;
  void ShowPage(const std::filesystem::path& page) override {
    // Only the file name is kept, so a page from a subfolder such as help/index.html is recorded
    // as index.html.
    shown.push_back(page.filename().string());
  }
  void CloseHelp() override { ++closed; }
};

TEST(MainWinTest, FirstStartWithoutSettingsAsksForConfigurationOnce) {
  testing_support::TestWorld w;  // no settings file, nothing configured
  cacheindex::NoSaving saving;
  forms::TMainWin win(w.app, saving);
  win.FormCreate();
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].caption, "Surfkeep Information");
  EXPECT_EQ(w.ui.boxes[0].text, kFirstRunMessage);
  // A scan with nothing configured gets its own message about the input file, and the first-run
  // message does not come up again: the count goes from 1 to 2.
  win.ScanCache1Click();
  ASSERT_EQ(w.ui.boxes.size(), 2u);
  EXPECT_EQ(w.ui.boxes[1].text, "INPUT FILE NOT FOUND ! \r\n\r\nCheck Options/ Configure !");
  EXPECT_FALSE(win.Closed());
  win.Close();
  EXPECT_EQ(w.ui.boxes.size(), 2u);  // nothing changed, nothing asked
  // Closing with unchanged options must not create a settings file, or the next start would no
  // longer count as a first run.
  EXPECT_FALSE(w.Exists(kConfig));
}

TEST(MainWinTest, ConfiguredStartShowsNothing) {
  ConfiguredWorld w;
  forms::TMainWin win(w.app, w.saving);
  win.FormCreate();
  EXPECT_TRUE(w.ui.boxes.empty());
  EXPECT_EQ(w.app.settings.FatPath, nav_world::kFatPath);
}

TEST(MainWinTest, OptionZClosesAfterTheButtonWhateverTheResultButNotAfterTheMenuEntry) {
  // Without the FAT file the scan ends in an error box; with it the scan ends in the question
  // about the list. Each case runs twice in one window, first from the menu and then from the
  // button, and only the second run may close it.
  struct Case {
    bool fat_present;
    int answer;
  };
  for (Case c :
       {Case{false, shell::IdCancel}, Case{true, shell::IdCancel}, Case{true, shell::IdNo}}) {
    SCOPED_TRACE(c.fat_present);
    ConfiguredWorld w("hfgtasnbz");
    if (!c.fat_present) std::filesystem::remove(w.Host(nav_world::kFatPath));
    forms::TMainWin win(w.app, w.saving);
    win.FormCreate();
    w.ui.answers = {c.answer};
    win.ScanCache1Click();
    EXPECT_FALSE(win.Closed());
    w.ui.answers = {c.answer};
    win.ScanCacheButtonClick();
    EXPECT_TRUE(win.Closed());
    // One box for each of the two runs. The count also shows that the automatic close asked
    // nothing, as the options had not changed.
    EXPECT_EQ(w.ui.boxes.size(), 2u);
  }
}

TEST(MainWinTest, WithoutZTheButtonLeavesTheWindowOpen) {
  ConfiguredWorld w;
  forms::TMainWin win(w.app, w.saving);
  win.FormCreate();
  win.ScanCacheButtonClick();
  EXPECT_FALSE(win.Closed());
  EXPECT_EQ(w.ui.boxes.size(), 1u);
}

TEST(MainWinTest, ExitAsksToSaveChangedOptions) {
  struct Case {
    const char* options;
    int answer;  // 0: no question expected
    bool saved;
  };
  const Case cases[] = {
      {"hfgtasnb", shell::IdYes, true},
      {"hfgtasnb", shell::IdNo, false},
      {"hfgtasnbx", 0, true},  // auto save
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.options) + " " + std::to_string(c.answer));
    ConfiguredWorld w(c.options);
    forms::TMainWin win(w.app, w.saving);
    win.FormCreate();
    // The new letter goes to the end of the string in memory while the file keeps the old one,
    // which is the difference the exit has to notice.
    shell::SetLetter(w.app.settings, true, 'w');  // as the options dialog does
    if (c.answer != 0) w.ui.answers = {c.answer};
    win.Wxit1Click();
    EXPECT_TRUE(win.Closed());
    if (c.answer != 0) {
      ASSERT_EQ(w.ui.boxes.size(), 1u);
      EXPECT_EQ(w.ui.boxes[0].caption, "Surfkeep Question");
      EXPECT_EQ(w.ui.boxes[0].text, "Save current options before exit ?");
      EXPECT_EQ(w.ui.boxes[0].buttons, shell::Buttons::YesNo);
    } else {
      EXPECT_TRUE(w.ui.boxes.empty());
    }
    // The file tells whether the change was saved. With x in the string, hfgtasnbx becomes
    // hfgtasnbxw and is written without a question; after a No the line still reads OPT=hfgtasnb,
    // so the search for the added w finds nothing.
    const bool has_w =
        w.ReadFile(kConfig).find("OPT=" + std::string(c.options) + "w\r\n") != std::string::npos;
    EXPECT_EQ(has_w, c.saved);
  }
}

TEST(MainWinTest, CloseRunsOnce) {
  ConfiguredWorld w;
  forms::TMainWin win(w.app, w.saving);
  win.FormCreate();
  shell::SetLetter(w.app.settings, true, 'w');
  // After No the change is still unsaved, so a second exit that ran the closing steps again would
  // ask once more and the count of boxes would be 2.
  w.ui.answers = {shell::IdNo};
  win.Wxit1Click();
  win.Wxit1Click();
  EXPECT_EQ(w.ui.boxes.size(), 1u);
}

TEST(MainWinTest, RestoreDefaultsSavesAtOnceAndAsksNothingOnExit) {
  // The start string differs from the defaults, and an unsaved w is added on top, so the test
  // shows that both the stored letters and the pending change give way to hfgtasnb.
  ConfiguredWorld w("hfgz");
  forms::TMainWin win(w.app, w.saving);
  win.FormCreate();
  shell::SetLetter(w.app.settings, true, 'w');
  win.RestoreDefaults1Click();
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].text, "Defaults restored");
  EXPECT_EQ(w.ui.boxes[0].caption, "Surfkeep");
  EXPECT_EQ(w.ui.boxes[0].icon, shell::Icon::Information);
  EXPECT_NE(w.ReadFile(kConfig).find("OPT=hfgtasnb\r\n"), std::string::npos);
  // The defaults are already on disk, so nothing is left to save and closing adds no box.
  win.Close();
  EXPECT_EQ(w.ui.boxes.size(), 1u);
}

TEST(MainWinTest, CloseAfterAHandOverPutsTheCacheCheckBack) {
  ConfiguredWorld w;
  forms::TMainWin win(w.app, w.saving);
  win.FormCreate();
  w.ui.answers = {shell::IdYes};
  win.ScanCache1Click();
  // Handing the list over raises the check from 1 to 2, both in the value read here and in
  // prefs.js. Closing has to undo both, and in prefs.js that means the entry is gone, not set to
  // 1.
  ASSERT_EQ(w.CheckServer(), 2);
  EXPECT_NE(w.ReadFile("C:\\NETSCAPE\\prefs.js").find("check_doc_frequency\", 2)"),
            std::string::npos);
  win.Close();
  EXPECT_EQ(w.CheckServer(), 1);
  EXPECT_EQ(w.ReadFile("C:\\NETSCAPE\\prefs.js").find("check_doc_frequency"), std::string::npos);
}

TEST(MainWinTest, RunNavigatorPutsTheCheckBackAndCloseLeavesItAlone) {
  ConfiguredWorld w;
  forms::TMainWin win(w.app, w.saving);
  win.FormCreate();
  w.ui.answers = {shell::IdYes};
  win.ScanCache1Click();
  ASSERT_TRUE(w.app.navigator.VerifyChanged);
  // Calls recorded during the hand-over are dropped, so that calls[0] below is the start made by
  // RunNavigator1Click.
  w.starter.calls.clear();
  win.RunNavigator1Click();
  EXPECT_EQ(w.CheckServer(), 1);
  EXPECT_FALSE(w.app.navigator.VerifyChanged);
  ASSERT_EQ(w.starter.calls.size(), 1u);
  // With no address to open, the command line is the program path followed by a single blank.
  EXPECT_EQ(w.starter.calls[0].command_line, std::string(nav_world::kNavigatorExe) + " ");
  // The check was already put back, so closing must not touch the registry again; the write count
  // before and after shows it.
  const int writes = w.registry.writes;
  win.Close();
  EXPECT_EQ(w.registry.writes, writes);
}

TEST(MainWinTest, CloseStillClosesWhenTheRegistryCannotBeWritten) {
  ConfiguredWorld w;
  forms::TMainWin win(w.app, w.saving);
  win.FormCreate();
  // The flag is set by hand, without a scan, so that closing tries to put the check back and runs
  // into the failing registry. The error is shown in a box, but it must not keep the window open.
  w.app.navigator.VerifyChanged = true;
  w.registry.fail_writes = true;
  win.Close();
  EXPECT_TRUE(win.Closed());
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].text, "Failed to set data for 'Check Server'");
}

TEST(MainWinTest, SavedPagesAreRebuiltThenHandedOverAndTheButtonClosesWithZ) {
  std::vector<std::string> rebuilt;  // the letters of each rebuild
  ConfiguredWorld w("hfgtasnbyz");
  // The callback stands in for the page builder and keeps the option letters it was given, so each
  // run can be checked for using the current string.
  w.saving.build_saved_page = [&](shell::Services&, const std::string& letters) {
    rebuilt.push_back(letters);
  };
  w.dde.services = {"Netscape"};
  forms::TMainWin win(w.app, w.saving);
  win.FormCreate();
  win.ViewSavedPagesClick();
  EXPECT_EQ(rebuilt, std::vector<std::string>{"hfgtasnbyz"});
  EXPECT_FALSE(win.Closed());
  ASSERT_EQ(w.dde.Count("request"), 1);
  EXPECT_EQ(w.dde.calls[1].text, "file:///C|/SURFKEEP/SAVED.HTM,,0xFFFFFFFF,0x3,,,");
  // Without y the second run no longer uses DDE but starts Navigator with the page on its command
  // line. The single recorded start below therefore belongs to this run, and the first one started
  // nothing.
  shell::SetLetter(w.app.settings, false, 'y');
  w.ui.answers = {shell::IdYes};  // save the changed options on the auto close
  win.SavedButtonClick();
  EXPECT_EQ(rebuilt, (std::vector<std::string>{"hfgtasnbyz", "hfgtasnbz"}));
  ASSERT_EQ(w.starter.calls.size(), 1u);
  EXPECT_EQ(w.starter.calls[0].command_line,
            std::string(nav_world::kNavigatorExe) + " file:///C|/SURFKEEP/SAVED.HTM");
  EXPECT_TRUE(win.Closed());
}

TEST(MainWinTest, SaveButtonClosesWithZOnlyAfterASaveRunOfItsOwn) {
  ConfiguredWorld w("hfgtasnbz");
  forms::TMainWin win(w.app, w.saving);
  win.FormCreate();
  // If the button did not clear this flag before opening the dialog, the old value together with z
  // would close the window although nothing was saved in this run.
  win.SaveDlg.SaveDone = true;  // left from an earlier run
  win.SaveButtonClick();        // the dialog ends without a save run
  EXPECT_FALSE(win.SaveDlg.SaveDone);
  EXPECT_FALSE(win.Closed());
}

TEST(MainWinTest, GuideAlwaysStartsNavigatorEvenWithDde) {
  // Both conditions for DDE are met, the letter y and a running service, so the absence of a
  // connect can only come from the guide command itself.
  ConfiguredWorld w("hfgtasnby");
  w.dde.services = {"Netscape"};
  forms::TMainWin win(w.app, w.saving);
  win.FormCreate();
  win.GuideinHTML1Click();
  ASSERT_EQ(w.starter.calls.size(), 1u);
  EXPECT_EQ(w.starter.calls[0].command_line,
            std::string(nav_world::kNavigatorExe) + " file:///C|/SURFKEEP/webguide.htm");
  EXPECT_EQ(w.dde.Count("connect"), 0);
}

TEST(MainWinTest, HelpEntriesOpenTheContentsAndCloseQuitsTheHelp) {
  ConfiguredWorld w;
  w.WriteFile("C:\\SURFKEEP\\Surfkeep.hlp", "CONTENTS=help/index.html\r\n4=help/scan.html\r\n");
  w.WriteFile("C:\\SURFKEEP\\help\\index.html", "<html></html>");
  w.WriteFile("C:\\WINDOWS\\WINHELP.HLP", "CONTENTS=winhelp.html\r\n");
  w.WriteFile("C:\\WINDOWS\\winhelp.html", "<html></html>");
  RecordingViewer viewer;
  win::Help help(w.env, viewer);
  // The two help files lie in different folders, and each menu entry has to find its own through
  // this list: HelpIndex1Click the program's, HelpUsing1Click the one of Windows.
  help.SetSearchDirs({"C:\\SURFKEEP\\", "C:\\WINDOWS\\"});
  help.HelpFile = forms::TMainWin::kHelpFile;
  w.app.help = &help;
  forms::TMainWin win(w.app, w.saving);
  win.FormCreate();
  win.HelpIndex1Click();
  win.HelpUsing1Click();
  EXPECT_EQ(viewer.shown, (std::vector<std::string>{"index.html", "winhelp.html"}));
  win.Close();
  // Two help pages were opened, but closing the window quits the help once.
  EXPECT_EQ(viewer.closed, 1);
}

TEST(MainWinTest, AboutShowsTheAboutBoxModally) {
  ConfiguredWorld w;
  forms::TMainWin win(w.app, w.saving);
  std::string seen;
  win.AboutBox.RunModal = [&](forms::TAboutBox& box) {
    EXPECT_TRUE(box.Visible);
    // The text is read inside the hook, while the box is up, and then OK is pressed to end the
    // modal run.
    seen = box.Text();
    box.OkButtonClick();
  };
  win.AboutSurfkeep1Click();
  EXPECT_EQ(seen, "Surfkeep 32 ver.  5.00\n32 bit version");
  EXPECT_FALSE(win.AboutBox.Visible);
}

// An I/O error inside a command is shown by the general error handler; the
// window stays open (also with z after the button) and the next command runs.
TEST(MainWinTest, AnIoErrorIsReportedAndTheWindowStaysUsable) {
  ConfiguredWorld w("hfgtasnbz");
  forms::TMainWin win(w.app, w.saving);
  win.FormCreate();
  // Yes to the list question makes the scan start Navigator, and the error is thrown from there,
  // in the middle of the command.
  w.starter.on_exec = [](const std::string&, int) { throw win::IoError(29); };
  w.ui.answers = {shell::IdYes};
  // RunCommand catches the error and turns it into the second box, after the list question. The
  // exception leaves ScanCacheButtonClick before its automatic close, so z has no effect, and the
  // progress window must still be hidden.
  shell::RunCommand(w.app, [&] { win.ScanCacheButtonClick(); });
  ASSERT_EQ(w.ui.boxes.size(), 2u);
  EXPECT_EQ(w.ui.boxes[1].text, "I/O error 29");
  EXPECT_EQ(w.ui.boxes[1].caption, "Surfkeep");
  EXPECT_FALSE(win.Closed());
  EXPECT_FALSE(w.app.wait.Visible);
  w.starter.on_exec = nullptr;
  // No copies the address to the clipboard instead of starting Navigator, which shows that the
  // next scan runs to its end after the failed one.
  w.ui.answers = {shell::IdNo};
  shell::RunCommand(w.app, [&] { win.ScanCache1Click(); });
  EXPECT_EQ(w.clipboard.GetText(), nav_world::kPageUrl);
}

// The bookmark list from the menu entry and from the button.
TEST(ScanBookmarksCommandTest, MainWindowMenuAndButtonRunTheCommand) {
  NavigatorWorld w;
  // The list holds one http and one ftp link, and both count, which gives the 2 addresses in the
  // message below.
  w.WriteFile(nav_world::kBookmarkFile,
              "<TITLE>b</TITLE>\r\n<A HREF=\"http://a/\">a</A>\r\n<A HREF=\"ftp://b/\">b</A>\r\n");
  forms::TMainWin main_win(w.app, w.saving);
  main_win.ScanBookmarks1Click();
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].text,
            "2 addresses in output list BOOKLIST.HTM.\r\n\r\nSend the list to Navigator now ? \r\n"
            "(Click No to Copy address to clipboard!)");
  EXPECT_FALSE(main_win.Closed());
  // The button closes the window afterwards with option letter z.
  w.app.settings.OptionString = "hfgtasnbz";
  // The same window runs the command again, now with z set, so the second box comes from this run
  // and the window closes after it.
  main_win.ScanBookButtonClick();
  EXPECT_EQ(w.ui.boxes.size(), 2u);
  EXPECT_TRUE(main_win.Closed());
}

}  // namespace
