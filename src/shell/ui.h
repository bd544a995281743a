// What the logic asks of a front end: message boxes, beeps, the cursor and the
// progress window. The Qt front end draws real windows, the command line uses
// stderr and scripted answers, tests use the recorder of tests/support.
#pragma once

#include <string>

namespace shell {

class TWaitDlg;

enum class Icon { None, Error, Warning, Information, Question };
enum class Buttons { Ok, YesNo, YesNoCancel };
// The platform's button identifiers.
enum Answer : int { IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7 };
enum class Beep { Error, Warning, Default };
enum class Cursor { Default, HourGlass };

class Ui {
 public:
  virtual ~Ui() = default;
  // Shows a modal box and returns the button pressed.
  virtual int MessageBox(const std::string& text, const std::string& caption, Icon icon,
                         Buttons buttons) = 0;
  virtual void MessageBeep(Beep beep) = 0;
  virtual void SetCursor(Cursor cursor) = 0;
  // The progress window: shown, drawn at once with its current labels, hidden.
  virtual void ShowProgress(const TWaitDlg& dlg) = 0;
  virtual void RepaintProgress(const TWaitDlg& dlg) = 0;
  virtual void HideProgress(const TWaitDlg& dlg) = 0;
};

}  // namespace shell
