// A front end that shows nothing and answers every box the same way: for
// benchmarks and fuzzing, where nobody is there to read a box.
#pragma once

#include <string>

#include "shell/ui.h"

namespace shell {

class SilentUi : public Ui {
 public:
  explicit SilentUi(int answer = IdOk) : answer_(answer) {}
  int MessageBox(const std::string&, const std::string&, Icon, Buttons buttons) override {
    return buttons == Buttons::Ok ? IdOk : answer_;
  }
  void MessageBeep(Beep) override {}
  void SetCursor(Cursor) override {}
  void ShowProgress(const TWaitDlg&) override {}
  void RepaintProgress(const TWaitDlg&) override {}
  void HideProgress(const TWaitDlg&) override {}

 private:
  int answer_;
};

}  // namespace shell
