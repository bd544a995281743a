/*
 * The dialog's lines and buttons become a SaveOrder, which "&Do it!" hands to the scan command as
 * a synchronous run. Typing an address refills the directory line through ProposedDirName, so a
 * directory typed earlier is replaced. The records report file goes into the run and its summary
 * line comes back out.
 */
#include "forms/save_dlg.h"

#include "cacheindex/scan_command.h"
#include "pages/result_report.h"
#include "shell/messages.h"
#include "shell/strings.h"
#include "win/stores/help.h"

namespace forms {

// Text of blanks alone gives an empty string. For " ab " first is 1 and the last non-blank is at
// 2, so 2 - 1 + 1 = 2 characters are kept.
std::string TrimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string TSaveDlg::ProposedDirName(const std::string& address) {
  std::string name = TrimBlanks(address).substr(0, 20);
  if (name.empty() || name == "/") name = "local";
  for (char& c : name) {
    if (c == '.') {
      c = '_';
    } else if (c == ',') {
      c = '&';
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) {
      c = '-';
    }
  }
  return shell::UpperAscii(name + ".h");
}

// With neither Move nor Delete checked, What keeps the default of SaveOrder.
cacheindex::SaveOrder TSaveDlg::Order() const {
  cacheindex::SaveOrder order;
  order.Address = TrimBlanks(AddrLine.Text);
  order.DirName = TrimBlanks(DirLine.Text);
  if (MoveButton.Checked) order.What = cacheindex::SaveOrder::Action::kMove;
  if (DeleteButton.Checked) order.What = cacheindex::SaveOrder::Action::kDelete;
  order.FollowLinks = FollowBox.Checked;
  order.DeleteExisting = DelExistBox.Checked;
  order.KeepLinks = KeepLinks;
  return order;
}

// Each opening goes back to copying, so an earlier Move or Delete is not carried over, while the
// lines and check boxes keep their contents.
void TSaveDlg::FormActivate() { Choose(&TSaveDlg::CopyButton); }

void TSaveDlg::Choose(shell::TRadioButton TSaveDlg::*button) {
  CopyButton.Checked = false;
  MoveButton.Checked = false;
  DeleteButton.Checked = false;
  (this->*button).Checked = true;
}

// Assigning Text does not by itself run the change handler here, hence the explicit call.
void TSaveDlg::TypeAddress(const std::string& text) {
  AddrLine.Text = text;
  AddrLineChange();
}

void TSaveDlg::AddrLineChange() { DirLine.Text = ProposedDirName(AddrLine.Text); }

void TSaveDlg::DoSaveButtonClick() {
  // This must precede Order(), which reads the directory line; the order then carries DELETE.H
  // whatever was typed.
  if (DeleteButton.Checked) DirLine.Text = "DELETE.H";
  LastOrder = Order();
  if (Repaint) Repaint(*this);
  if (LastOrder.Address.empty()) {
    shell::ErrorBox(app_, "Incomplete entry - fill the URL address field!");
  } else {
    cacheindex::ScanRun run(app_, app_.settings, app_.cmdline,
                            LastOrder.RunLettersOf(app_.settings.OptionString), LastOrder);
    // The run is a local object, so the report file is copied in before the scan and the summary
    // copied out before the run goes away.
    run.Report.File = RecordsReport.File;
    const int result = cacheindex::ScanCommand(app_, app_.settings, false, run, saving_);
    RecordsReport.Summary = run.Report.Summary;
    if (pages::ReportedCount(result)) SaveDone = true;
  }
  // The dialog closes on both paths, also after the message about an empty address.
  SaveCancelButtonClick();
}

void TSaveDlg::DoHelpSaveButtonClick() {
  if (app_.help != nullptr) app_.help->HelpContext(kHelpContext);
}

void TSaveDlg::SaveCancelButtonClick() { Visible = false; }

}  // namespace forms
