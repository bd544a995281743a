/*
 * Loads the settings when the main window is created, and offers to save changed options when it
 * closes. Button handlers call the menu handler of the same command and then close the window if
 * the option letter z is set. Every way of closing here goes through Close, which runs FormClose
 * once.
 */
#include "shell/forms/main_win.h"

#include "shell/messages.h"
#include "shell/settings.h"

namespace shell {

namespace {
constexpr const char* kFirstRunMessage =
    "Configuration must be set on the first run or when reinstalling Navigator or "
    "Surfkeep!\r\n\r\nGo to Options /Configure to set paths to Navigator.";
}  // namespace

void TMainWin::FormCreate() {
  // LoadSettings also returns false for a file that opens but lacks the FAT= or RUN= value, so the
  // message is not limited to a missing file.
  if (!LoadSettings(app_)) InfoBox(app_, kFirstRunMessage);
}

void TMainWin::FormClose() {
  if (app_.settings.OptionsChanged) {
    // With the option letter x the answer stays Yes, and the changes are saved without asking.
    int answer = IdYes;
    if (!HasLetter(app_, 'x')) {
      answer = QuestionBox(app_, "Save current options before exit ?", Buttons::YesNo);
    }
    if (answer == IdYes) SaveSettings(app_);
  }
  // TODO(main window issue): help closed, cache check put back, clipboard released.
  app_.clipboard.Close();
}

void TMainWin::Close() {
  // A second call must not ask and save again.
  if (closed_) return;
  FormClose();
  closed_ = true;
}

void TMainWin::ScanCache1Click() {}
void TMainWin::ScanBookmarks1Click() {}
void TMainWin::SavePages1Click() {}
void TMainWin::ViewSavedPagesClick() {}
void TMainWin::RunNavigator1Click() {}
void TMainWin::Wxit1Click() { Close(); }
void TMainWin::SetOptions1Click() {}
void TMainWin::SaveOptions1Click() { SaveSettings(app_); }

void TMainWin::RestoreDefaults1Click() {
  // The paths keep their values; only the option letters go back, and they are written at once.
  app_.settings.OptionString = kDefaultOptions;
  SaveSettings(app_);
  app_.ui.MessageBox("Defaults restored", kAppTitle, Icon::Information, Buttons::Ok);
}

void TMainWin::Configure1Click() {}
void TMainWin::HelpIndex1Click() {}
void TMainWin::HelpUsing1Click() {}
void TMainWin::GuideinHTML1Click() {}
void TMainWin::AboutSurfkeep1Click() {}

void TMainWin::ScanCacheButtonClick() {
  ScanCache1Click();
  if (HasLetter(app_, 'z')) Close();
}

void TMainWin::ScanBookButtonClick() {
  ScanBookmarks1Click();
  if (HasLetter(app_, 'z')) Close();
}

void TMainWin::SaveButtonClick() {
  // Cleared first, so that a true left by an earlier run can't close the window after this one.
  app_.save.SaveDone = false;
  SavePages1Click();
  if (app_.save.SaveDone && HasLetter(app_, 'z')) Close();
}

void TMainWin::SavedButtonClick() {
  ViewSavedPagesClick();
  if (HasLetter(app_, 'z')) Close();
}

}  // namespace shell
