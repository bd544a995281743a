/*
 * Moves the three paths between the edit fields and the settings: activation fills the fields, and
 * saving copies them back and stores the settings.
 */
#include "forms/configure_dlg.h"

#include "navigator/config_search.h"
#include "shell/settings.h"
#include "win/stores/help.h"

namespace forms {

void TConfigureDlg::FormActivate() {
  CacheFatPath.Text = app_.settings.FatPath;
  NavigatorPath.Text = app_.settings.NavigatorExe;
  BookmarkPath.Text = app_.settings.BookmarkFile;
}

void TConfigureDlg::AcceptButtonClick() {
  app_.settings.FatPath = CacheFatPath.Text;
  app_.settings.NavigatorExe = NavigatorPath.Text;
  app_.settings.BookmarkFile = BookmarkPath.Text;
  shell::SaveSettings(app_, app_.settings);
  Visible = false;
}

void TConfigureDlg::CancelButtonClick() { Visible = false; }

void TConfigureDlg::ConfigButtonClick() {
  app_.wait.Show();
  app_.wait.SetLine(2, kSearchingText);
  // The search works on the settings, not on the fields, so text typed but not saved is dropped.
  navigator::SearchNavigatorFiles(app_, app_.settings);
  app_.wait.Close();
  Visible = false;
}

void TConfigureDlg::HelpRequest() {
  if (app_.help != nullptr) app_.help->HelpContext(kHelpContext);
}

}  // namespace forms
