// The GUI's front end for the logic: real message boxes, the system beep, the
// application's wait cursor and the progress window.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "gui/wait_view.h"
#include "shell/ui.h"

namespace gui {

class QtUi : public shell::Ui {
 public:
  QtUi() = default;
  ~QtUi() override;

  // The window that owns the message boxes (the main window once it exists).
  void SetOwner(QWidget* owner) { owner_ = owner; }
  // The progress window's view, created at start-up in its turn.
  void SetProgressView(WaitView* view) { progress_ = view; }

  int MessageBox(const std::string& text, const std::string& caption, shell::Icon icon,
                 shell::Buttons buttons) override;
  void MessageBeep(shell::Beep beep) override;
  void SetCursor(shell::Cursor cursor) override;
  void ShowProgress(const shell::TWaitDlg& dlg) override;
  void RepaintProgress(const shell::TWaitDlg& dlg) override;
  void HideProgress(const shell::TWaitDlg& dlg) override;

  bool WaitCursorOn() const { return wait_cursor_; }

  // The program's end after a fatal box: the event loops that run are told to
  // end with the exit code (QCoreApplication::exit), and each modal loop of
  // the program's own throws shell::ProgramEnded on when it returns
  // (ThrowIfEnding), so that the box's exception unwinds to main.
  void EndEventLoops(int code);
  void ThrowIfEnding() const;

  // Called with each box right before it runs modally (tests answer it here).
  std::function<void(QMessageBox&)> before_box;

 private:
  WaitView* View(const shell::TWaitDlg& dlg);

  QPointer<QWidget> owner_;
  QPointer<WaitView> progress_;
  std::unique_ptr<WaitView> own_progress_;  // made on demand when none was set
  bool wait_cursor_ = false;
  int end_code_ = -1;  // the exit code once the program ends
};

// The width a window needs for its caption to be shown whole in the title
// bar: the caption in the title font, with room for the window manager's
// icon and buttons beside it.
int CaptionWidth(const QString& caption);

// The identifier of the platform button that a box button stands for.
int AnswerOf(QMessageBox::StandardButton button);

}  // namespace gui
