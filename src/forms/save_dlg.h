// The save dialog (form "SaveDlg", unit SaveU): which pages to save (an
// address fragment, a comma list, or "/" for all), into which local
// directory, and whether they are copied, moved or deleted from the cache.
// "&Do it!" turns the choices into save letters and runs the scan command in
// save mode.
#pragma once

#include <functional>
#include <string>

#include "cacheindex/save_request.h"
#include "cacheindex/scan_run.h"
#include "forms/modal_form.h"
#include "shell/app.h"
#include "shell/controls.h"

namespace forms {

class TSaveDlg : public TModalForm<TSaveDlg> {
 public:
  TSaveDlg(shell::App& app, cacheindex::SaveRequest& saving) : app_(app), saving_(saving) {}

  static constexpr const char* kCaption = "Save pages / Delete part of cache";
  static constexpr int kClientWidth = 379;
  static constexpr int kClientHeight = 268;
  static constexpr int kFontPixels = 13;
  static constexpr int kHelpContext = 16;

  shell::TLabel Label1{21, 11, 312, 20, kFontPixels, "Page(s) URL address (type / for all pages)"};
  shell::TEdit AddrLine{21, 32, 336, 24, ""};
  shell::TLabel Label2{21, 75, 300, 20, kFontPixels, "Save pages from cache to local directory"};
  shell::TEdit DirLine{21, 96, 336, 24, "LOCAL.H"};
  // One group: exactly one of the three is chosen.
  shell::TRadioButton CopyButton{21, 141, 144, 16, "Copy from cache", true};
  shell::TRadioButton MoveButton{21, 164, 144, 17, "Move from cache"};
  shell::TRadioButton DeleteButton{21, 189, 144, 16, "Delete from cache"};
  shell::TCheckBox DelExistBox{192, 141, 177, 16, "Delete existing local files"};
  shell::TCheckBox FollowBox{192, 189, 161, 16, "Follow other links"};
  shell::TButton DoSaveButton{25, 225, 73, 24, "&Do it!"};
  shell::TButton DoHelpSaveButton{155, 225, 75, 24, "&Help [F1]"};
  shell::TButton SaveCancelButton{284, 225, 75, 24, "&Cancel"};  // also Escape

  // Draws the dialog at once with its current state (the run that follows
  // "&Do it!" is synchronous); nothing without a window.
  std::function<void(TSaveDlg&)> Repaint;

  // Events.
  void FormActivate();    // chooses "Copy from cache"
  void AddrLineChange();  // proposes the directory name from the address
  void AddrLineExit() { AddrLineChange(); }
  void DoSaveButtonClick();
  void DoHelpSaveButtonClick();
  void SaveCancelButtonClick();  // and Escape

  // Chooses one radio button of the group (a click on it).
  void Choose(shell::TRadioButton TSaveDlg::*button);
  // Types text into the address line: the text changes, then AddrLineChange.
  void TypeAddress(const std::string& text);

  // The directory name proposed for an address line: its first 20 characters
  // (trimmed), "local" for nothing or "/", with "." as "_", "," as "&", digits
  // and a..z kept and every other character "-", then ".h", in capitals.
  static std::string ProposedDirName(const std::string& address);
  // The save order of the current choices (address and directory lines as
  // they stand).
  cacheindex::SaveOrder Order() const;
  // The save letters of the current choices: "l", then m, j, r, o.
  std::string SaveLetters() const { return Order().SaveLetters(); }

  // Links not saved become web addresses in this order's pages (no control:
  // the command line's choice; the option letter k does the same).
  bool KeepLinks = false;
  // The records report file of the save runs (the command line's choice,
  // too), and the summary line of the last one.
  cacheindex::RecordsReportRequest RecordsReport;
  // The order of the last "&Do it!", and whether its save run transferred
  // files and told so.
  cacheindex::SaveOrder LastOrder;
  bool SaveDone = false;

 private:
  shell::App& app_;
  cacheindex::SaveRequest& saving_;
};

// A text without its leading and trailing blanks (byte 32 only).
std::string TrimBlanks(const std::string& text);

}  // namespace forms
