/*
 * Turns the choices of the save dialog into a save request and runs it. A change of the address
 * line rewrites the proposed directory; the save handler then stores address and directory in
 * app_.save, appends the save letters to the option string and calls ScanCommand with the save
 * steps. The dialog hides when that call returns, and also after the message about an empty
 * address.
 */
#include "forms/save_dlg.h"

#include "cacheindex/scan_command.h"
#include "shell/messages.h"
#include "shell/strings.h"
#include "win/help.h"

namespace forms {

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

std::string TSaveDlg::SaveLetters() const {
  std::string letters = "l";
  if (MoveButton.Checked) letters += "m";
  if (DeleteButton.Checked) letters += "j";
  if (FollowBox.Checked) letters += "r";
  if (DelExistBox.Checked) letters += "o";
  return letters;
}

void TSaveDlg::FormActivate() { Choose(&TSaveDlg::CopyButton); }

void TSaveDlg::Choose(shell::TRadioButton TSaveDlg::*button) {
  CopyButton.Checked = false;
  MoveButton.Checked = false;
  DeleteButton.Checked = false;
  (this->*button).Checked = true;
}

void TSaveDlg::TypeAddress(const std::string& text) {
  AddrLine.Text = text;
  AddrLineChange();
}

// Replaces whatever DirLine held, a name typed by hand included.
void TSaveDlg::AddrLineChange() { DirLine.Text = ProposedDirName(AddrLine.Text); }

void TSaveDlg::DoSaveButtonClick() {
  const std::string letters = SaveLetters();
  app_.save.SaveAddress = TrimBlanks(AddrLine.Text);
  // Deleting overrides the typed directory. This precedes Repaint so that the field shows the name
  // in use.
  if (DeleteButton.Checked) DirLine.Text = "DELETE.H";
  app_.save.LocalDirName = TrimBlanks(DirLine.Text);
  if (Repaint) Repaint(*this);
  if (app_.save.SaveAddress.empty()) {
    shell::ErrorBox(app_, "Incomplete entry - fill the URL address field!");
  } else {
    cacheindex::ScanCommand(app_, false, app_.settings.OptionString + letters, saving_);
  }
  SaveCancelButtonClick();
}

void TSaveDlg::DoHelpSaveButtonClick() {
  if (app_.help != nullptr) app_.help->HelpContext(kHelpContext);
}

void TSaveDlg::SaveCancelButtonClick() { Visible = false; }

}  // namespace forms
