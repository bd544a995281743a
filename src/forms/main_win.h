// The main window (form "MainWin", unit MainUnit): start-up, the menu and
// buttons, and the handlers that connect them to the commands.
#pragma once

#include <functional>
#include <string>

#include "archive/export_cache.h"
#include "cacheindex/save_request.h"
#include "forms/about_box.h"
#include "forms/configure_dlg.h"
#include "forms/options_dlg.h"
#include "forms/save_dlg.h"
#include "shell/app.h"

namespace forms {

class TMainWin {
 public:
  // saving: the steps of a save request, and the rebuild of SAVED.HTM.
  TMainWin(shell::App& app, cacheindex::SaveRequest& saving)
      : OptionsDlg(app), ConfigureDlg(app), SaveDlg(app, saving), app_(app), saving_(saving) {}

  static constexpr const char* kCaption = "Surfkeep32";
  static constexpr int kClientWidth = 426;
  static constexpr int kClientHeight = 188;
  // The application's help file, the help on using help, and the pages
  // handed to Navigator from the menu (all in ProgramDir).
  static constexpr const char* kHelpFile = "Surfkeep.hlp";
  static constexpr const char* kUsingHelpFile = "WINHELP.HLP";
  static constexpr const char* kGuidePage = "webguide.htm";
  static constexpr const char* kSavedPage = "SAVED.HTM";

  // The dialogs, each shown modally by its menu entry; the front end sets how
  // each one runs (RunModal).
  TAboutBox AboutBox;
  TOptionsDlg OptionsDlg;
  TConfigureDlg ConfigureDlg;
  // The save dialog keeps its lines and check boxes between openings.
  TSaveDlg SaveDlg;
  // The records report file of the next scans (no control: the command
  // line's choice), and the summary line of the last one.
  cacheindex::RecordsReportRequest RecordsReport;

  // Events.
  void FormCreate();
  void FormClose();

  // Menu entries.
  void ScanCache1Click();
  void ScanBookmarks1Click();
  void SavePages1Click();
  void ViewSavedPagesClick();
  void RunNavigator1Click();
  void Wxit1Click();
  void SetOptions1Click();
  void SaveOptions1Click();
  void RestoreDefaults1Click();
  void Configure1Click();
  void HelpIndex1Click();
  void HelpUsing1Click();
  void GuideinHTML1Click();
  void AboutSurfkeep1Click();
  // "Export web archive...": asks the front end for the archive's name
  // (ChooseArchive; an empty answer cancels), then exports the cache.
  void ExportWebArchive1Click();
  // The export itself, to a name already chosen (the command line's way in).
  void ExportWebArchive(const archive::ArchiveRequest& request);
  // Set by the front end: the file chooser of the export, returning the host
  // path chosen or an empty string.
  std::function<std::string()> ChooseArchive;

  // Buttons.
  void ScanCacheButtonClick();
  void ScanBookButtonClick();
  void SaveButtonClick();
  void SavedButtonClick();
  void Button1Click() {}

  // The hand-over of a page to a running Navigator by DDE. Its conversation
  // component is made for each hand-over (win/dde/dde_client_conv.h); the scan
  // command and the bookmark list call the same navigator::TransferDDE.
  void TransferDDE(const std::string& path);

  // Closes the window: FormClose runs once, then the window is gone.
  void Close();
  bool Closed() const { return closed_; }

  shell::App& app() { return app_; }
  cacheindex::SaveRequest& saving() { return saving_; }

 private:
  shell::App& app_;
  cacheindex::SaveRequest& saving_;
  bool closed_ = false;
};

}  // namespace forms
