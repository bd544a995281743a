// The command line's front end: every box is printed on stderr as
// "[CAPTION] TEXT" (CR LF shown as new lines); questions take the scripted
// answers in order.
#pragma once

#include <cstdio>
#include <deque>
#include <string>

#include "shell/ui.h"

namespace cli {

class ConsoleUi : public shell::Ui {
 public:
  ConsoleUi(std::deque<int> answers, std::FILE* err) : answers_(std::move(answers)), err_(err) {}

  int MessageBox(const std::string& text, const std::string& caption, shell::Icon icon,
                 shell::Buttons buttons) override;
  void MessageBeep(shell::Beep) override {}
  void SetCursor(shell::Cursor) override {}
  void ShowProgress(const shell::TWaitDlg&) override {}
  void RepaintProgress(const shell::TWaitDlg&) override {}
  void HideProgress(const shell::TWaitDlg&) override {}

 private:
  std::deque<int> answers_;
  std::FILE* err_;
};

// "yes", "no", "cancel" -> the button identifier; 0 for anything else.
int ParseAnswer(const std::string& word);

}  // namespace cli
