// The configure dialog (form "ConfigureDlg", unit ConfigU): the three paths to
// Navigator's files in edit fields, saved as typed with "&Save current", or
// found by the disk search of "Search to &Configure".
#pragma once

#include "forms/modal_form.h"
#include "shell/app.h"
#include "shell/controls.h"

namespace forms {

class TConfigureDlg : public TModalForm<TConfigureDlg> {
 public:
  explicit TConfigureDlg(shell::App& app) : app_(app) {}

  static constexpr const char* kCaption = "Configure";
  static constexpr int kClientWidth = 400;
  static constexpr int kClientHeight = 238;
  static constexpr int kHelpContext = 18;
  static constexpr int kFontPixels = 11;
  // The progress window's first detail line while the disks are searched.
  static constexpr const char* kSearchingText = "searching disk(s) for files";

  // Word-wrapped.
  shell::TLabel Label1{12, 10, 376,
                       32, 13, "Surfkeep must search disks to establish paths to Navigator files:"};
  shell::TLabel Label2{12, 50, 376, 16, 11, "Cache\\Fat.db file"};
  shell::TEdit CacheFatPath{12, 66, 376, 21, ""};
  shell::TLabel Label3{12, 96, 376, 16, 11, "Netscape.exe file"};
  shell::TEdit NavigatorPath{12, 112, 376, 21, ""};
  shell::TLabel Label4{12, 142, 376, 16, 11, "Bookmark.htm file"};
  shell::TEdit BookmarkPath{12, 158, 376, 21, ""};
  shell::TButton ConfigButton{12, 196, 150, 29, "Search to &Configure"};
  shell::TButton AcceptButton{172, 196, 105, 29, "&Save current"};
  shell::TButton CancelButton{287, 196, 101, 29, "&Cancel"};  // also Esc

  // Events.
  void FormActivate();
  void AcceptButtonClick();
  void CancelButtonClick();  // also Esc
  // The dialog closes once the search has ended.
  void ConfigButtonClick();
  void HelpRequest();  // F1

 private:
  shell::App& app_;
};

}  // namespace forms
