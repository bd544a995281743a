// A front end that shows nothing and answers every box the same way: for
// benchmarks and fuzzing, where nobody is there to read a box.
#pragma once

#include <string>

#include "shell/ui.h"

namespace testing_support {

class SilentUi : public shell::Ui {
 public:
  explicit SilentUi(int answer = shell::IdOk) : answer_(answer) {}
  int MessageBox(const std::string&, const std::string&, shell::Icon,
                 shell::Buttons buttons) override {
    return buttons == shell::Buttons::Ok ? shell::IdOk : answer_;
  }
  void MessageBeep(shell::Beep) override {}
  void SetCursor(shell::Cursor) override {}
  void ShowProgress(const shell::TWaitDlg&) override {}
  void RepaintProgress(const shell::TWaitDlg&) override {}
  void HideProgress(const shell::TWaitDlg&) override {}

 private:
  int answer_;
};

}  // namespace testing_support
