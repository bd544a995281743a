/*
 * Connects the main window's menu entries and buttons to the code that does the work. The handlers
 * pass on the shared app_ with its settings, command line and option string, or open a modal
 * dialog. The button handlers call the matching menu handler and then close the window if option
 * letter z is set. FormCreate has to run first, because it loads the settings the others read;
 * closing goes through Close, which lets FormClose run once.
 */
#include "forms/main_win.h"

#include "bookmarks/list_run.h"
#include "bookmarks/scan_bookmarks.h"
#include "cacheindex/scan_command.h"
#include "cacheindex/scan_run.h"
#include "navigator/cache_verification.h"
#include "navigator/offer_page.h"
#include "navigator/transfer.h"
#include "shell/messages.h"
#include "shell/run_letters.h"
#include "shell/settings.h"
#include "win/stores/clipboard.h"
#include "win/stores/help.h"

namespace forms {

namespace {
constexpr const char* kFirstRunMessage =
    "Configuration must be set on the first run or when reinstalling Navigator or "
    "Surfkeep!\r\n\r\nGo to Options /Configure to set paths to Navigator.";
}  // namespace

void TMainWin::FormCreate() {
  // LoadSettings returning false is what counts as a first run here; the message only informs, and
  // the window opens all the same.
  if (!shell::LoadSettings(app_, app_.settings)) shell::InfoBox(app_, kFirstRunMessage);
}

void TMainWin::FormClose() {
  if (app_.settings.OptionsChanged) {
    // Yes is the preset answer, so with option letter x changed options are saved without a
    // question.
    int answer = shell::IdYes;
    if (!shell::HasLetter(app_.settings, 'x')) {
      answer =
          shell::QuestionBox(app_, "Save current options before exit ?", shell::Buttons::YesNo);
    }
    if (answer == shell::IdYes) shell::SaveSettings(app_, app_.settings);
  }
  if (app_.help != nullptr) app_.help->WinHelp(app_.help->HelpFile, win::HelpCommand::Quit);
  if (app_.navigator.VerifyChanged) {
    // A registry or file error here is shown like any command's error, and the
    // window closes all the same: a close cannot be cancelled.
    shell::RunCommand(app_, [this] { navigator::SetCacheVerification(app_, app_.settings, 1); });
  }
  app_.clipboard.Close();
}

void TMainWin::Close() {
  if (closed_) return;
  // Set before FormClose runs, so a second call, for example after a button has already closed the
  // window, neither asks nor saves again.
  closed_ = true;
  FormClose();
}

void TMainWin::ScanCache1Click() {
  // A scan that argument 1 turns into a save run carries out the order of the
  // last "&Do it!".
  cacheindex::ScanRun run(app_, app_.settings, app_.cmdline, app_.settings.OptionString,
                          SaveDlg.LastOrder);
  // RecordsReport carries the request in and the result out: the file name goes into the run
  // before the scan, and the summary is copied back afterwards because run ends with this method.
  run.Report.File = RecordsReport.File;
  cacheindex::ScanCommand(app_, app_.settings, true, run, saving_);
  RecordsReport.Summary = run.Report.Summary;
}

void TMainWin::ExportWebArchive1Click() {
  // Without a chooser, or when it gives back an empty name, nothing is exported.
  if (!ChooseArchive) return;
  archive::ArchiveRequest request;
  request.out = ChooseArchive();
  if (request.out.empty()) return;
  ExportWebArchive(request);
}

void TMainWin::ExportWebArchive(const archive::ArchiveRequest& request) {
  archive::ArchiveCommand(app_, app_.settings, app_.cmdline, app_.settings.OptionString, request);
}

void TMainWin::ScanBookmarks1Click() {
  const bookmarks::ListRun run = bookmarks::MakeListRun(app_.ProgramDir, app_.settings,
                                                        app_.cmdline, app_.settings.OptionString);
  bookmarks::ScanBookmarksCommand(app_, app_.settings, run);
}

void TMainWin::SavePages1Click() { SaveDlg.ShowModal(); }

void TMainWin::ViewSavedPagesClick() {
  // SAVED.HTM is rebuilt by the saving subsystem; without it there is no page
  // to show.
  if (!saving_.BuildSavedPage(app_, app_.cmdline, app_.settings.OptionString)) return;
  navigator::HandOverPage(app_, app_.settings, app_.ProgramDir + kSavedPage);
}

void TMainWin::RunNavigator1Click() {
  // Verification is set before Navigator is started, the same call FormClose makes when
  // VerifyChanged is still true.
  navigator::SetCacheVerification(app_, app_.settings, 1);
  navigator::RunNavigator(app_, app_.settings, "");
  // Tells FormClose that nothing is left to put back. If one of the calls above throws, the flag
  // keeps its value and FormClose still does it.
  app_.navigator.VerifyChanged = false;
}

void TMainWin::TransferDDE(const std::string& path) {
  navigator::TransferDDE(app_, app_.settings, path);
}

void TMainWin::Wxit1Click() { Close(); }

void TMainWin::SetOptions1Click() { OptionsDlg.ShowModal(); }

void TMainWin::SaveOptions1Click() { shell::SaveSettings(app_, app_.settings); }

void TMainWin::RestoreDefaults1Click() {
  // Only the option letters are reset; the paths to Navigator's files stay as they are and are
  // saved along with them.
  app_.settings.OptionString = shell::kDefaultOptions;
  shell::SaveSettings(app_, app_.settings);
  app_.ui.MessageBox("Defaults restored", shell::kAppTitle, shell::Icon::Information,
                     shell::Buttons::Ok);
}

void TMainWin::Configure1Click() { ConfigureDlg.ShowModal(); }

void TMainWin::HelpIndex1Click() {
  if (app_.help != nullptr) app_.help->WinHelp(app_.help->HelpFile, win::HelpCommand::Contents);
}

void TMainWin::HelpUsing1Click() {
  if (app_.help != nullptr) app_.help->WinHelp(kUsingHelpFile, win::HelpCommand::Contents);
}

void TMainWin::GuideinHTML1Click() {
  navigator::RunNavigator(app_, app_.settings, app_.ProgramDir + kGuidePage);
}

void TMainWin::AboutSurfkeep1Click() { AboutBox.ShowModal(); }

void TMainWin::ScanCacheButtonClick() {
  ScanCache1Click();
  // The letter is tested here and not in ScanCache1Click, so the same scan started from the menu
  // leaves the window open.
  if (shell::HasLetter(app_.settings, 'z')) Close();
}

void TMainWin::ScanBookButtonClick() {
  ScanBookmarks1Click();
  if (shell::HasLetter(app_.settings, 'z')) Close();
}

void TMainWin::SaveButtonClick() {
  // The flag may still be true from an earlier use of the dialog. Without the reset, leaving the
  // dialog without saving could close the window when z is set.
  SaveDlg.SaveDone = false;
  SavePages1Click();
  if (SaveDlg.SaveDone && shell::HasLetter(app_.settings, 'z')) Close();
}

void TMainWin::SavedButtonClick() {
  ViewSavedPagesClick();
  // ViewSavedPagesClick returns no result, so with z the window closes even when no page could be
  // built.
  if (shell::HasLetter(app_.settings, 'z')) Close();
}

}  // namespace forms
