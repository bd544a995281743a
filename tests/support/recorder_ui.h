// A front end for tests: answers questions from a queue and records every box,
// beep, cursor change and progress-window event.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "shell/ui.h"
#include "shell/wait_dlg.h"

namespace testing_support {

struct RecordedBox {
  std::string text;
  std::string caption;
  shell::Icon icon;
  shell::Buttons buttons;
  int answer;
  size_t progress_events;  // how many progress-window events came before the box
};

class RecorderUi : public shell::Ui {
 public:
  std::deque<int> answers;  // taken in order; empty: Cancel if offered, else No
  std::vector<RecordedBox> boxes;
  std::vector<shell::Beep> beeps;
  std::vector<shell::Cursor> cursors;
  std::vector<std::string> progress;  // "show", "hide", and "paint|LABEL2|LABEL3"

  int MessageBox(const std::string& text, const std::string& caption, shell::Icon icon,
                 shell::Buttons buttons) override {
    int answer = shell::IdOk;
    if (buttons != shell::Buttons::Ok) {
      if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
      } else {
        answer = buttons == shell::Buttons::YesNoCancel ? shell::IdCancel : shell::IdNo;
      }
    }
    boxes.push_back({text, caption, icon, buttons, answer, progress.size()});
    return answer;
  }
  void MessageBeep(shell::Beep beep) override { beeps.push_back(beep); }
  void SetCursor(shell::Cursor cursor) override { cursors.push_back(cursor); }
  void ShowProgress(const shell::TWaitDlg&) override { progress.push_back("show"); }
  void RepaintProgress(const shell::TWaitDlg& dlg) override {
    progress.push_back("paint|" + dlg.Label2.Caption + "|" + dlg.Label3.Caption);
  }
  void HideProgress(const shell::TWaitDlg&) override { progress.push_back("hide"); }
};

}  // namespace testing_support
