#include "gui/qt_ui.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QThread>

#include "gui/ansi_text.h"
#include "shell/app.h"

namespace gui {

namespace {

QMessageBox::Icon BoxIcon(shell::Icon icon) {
  switch (icon) {
    case shell::Icon::Error:
      return QMessageBox::Critical;
    case shell::Icon::Warning:
      return QMessageBox::Warning;
    case shell::Icon::Information:
      return QMessageBox::Information;
    case shell::Icon::Question:
      return QMessageBox::Question;
    case shell::Icon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

int CaptionWidth(const QString& caption) {
  QFontMetrics fm(QApplication::font("QMdiSubWindowTitleBar"));
  // The title bar's icon and up to three buttons, each about a line high and
  // a little more, and the margins.
  return fm.horizontalAdvance(caption) + 6 * fm.height();
}

int AnswerOf(QMessageBox::StandardButton button) {
  switch (button) {
    case QMessageBox::Yes:
      return shell::IdYes;
    case QMessageBox::No:
      return shell::IdNo;
    case QMessageBox::Cancel:
      return shell::IdCancel;
    default:
      return shell::IdOk;
  }
}

// The override cursor belongs to the application, not to this object, and would stay on after it.
QtUi::~QtUi() {
  if (wait_cursor_) QApplication::restoreOverrideCursor();
}

int QtUi::MessageBox(const std::string& text, const std::string& caption, shell::Icon icon,
                     shell::Buttons buttons) {
  QWidget* owner = owner_.data();
  if (owner != nullptr && !owner->isVisible()) owner = nullptr;
  QMessageBox box(owner);
  box.setWindowTitle(FromAnsi(caption));
  box.setIcon(BoxIcon(icon));
  // Plain text, shown whole however long it is: addresses with "<" stay as
  // they are.
  box.setTextFormat(Qt::PlainText);
  box.setText(FromAnsiLines(text));
  switch (buttons) {
    case shell::Buttons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      box.setEscapeButton(QMessageBox::Ok);
      break;
    case shell::Buttons::YesNo:
      // As on the platform: a Yes/No box cannot be escaped, only answered.
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::Yes);
      break;
    case shell::Buttons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Yes);
      box.setEscapeButton(QMessageBox::Cancel);
      break;
  }
  // At least as wide as the caption needs, so the title bar does not cut it.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    grid->addItem(new QSpacerItem(CaptionWidth(box.windowTitle()), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  if (before_box) before_box(box);
  box.exec();
  ThrowIfEnding();
  // A box shown while a command runs leaves the progress window behind the
  // window it returned to: bring it back to the front while the run lasts.
  if (progress_ != nullptr && progress_->isVisible()) progress_->ToFront();
  QAbstractButton* clicked = box.clickedButton();
  if (clicked == nullptr) {
    return buttons == shell::Buttons::YesNoCancel ? shell::IdCancel
           : buttons == shell::Buttons::YesNo     ? shell::IdNo
                                                  : shell::IdOk;
  }
  return AnswerOf(box.standardButton(clicked));
}

void QtUi::MessageBeep(shell::Beep) { QApplication::beep(); }

void QtUi::EndEventLoops(int code) {
  end_code_ = code;
  // Before the event loop runs (start-up) the exception alone reaches main.
  if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(code);
}

void QtUi::ThrowIfEnding() const {
  if (end_code_ >= 0) throw shell::ProgramEnded{end_code_};
}

void QtUi::SetCursor(shell::Cursor cursor) {
  bool wait = cursor == shell::Cursor::HourGlass;
  // Qt stacks override cursors, so each push needs one pop. Asking for HourGlass twice pushes
  // once, and the next other shape pops once.
  if (wait == wait_cursor_) return;
  wait_cursor_ = wait;
  if (wait) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

WaitView* QtUi::View(const shell::TWaitDlg& dlg) {
  // progress_ is also null after the view it pointed to was destroyed, so a fresh one is made then
  // too.
  if (progress_ == nullptr) {
    own_progress_ = std::make_unique<WaitView>(dlg);
    progress_ = own_progress_.get();
  }
  return progress_.data();
}

void QtUi::ShowProgress(const shell::TWaitDlg& dlg) {
  WaitView* view = View(dlg);
  view->Appear();
  view->Draw(dlg);
}

void QtUi::RepaintProgress(const shell::TWaitDlg& dlg) {
  WaitView* view = View(dlg);
  if (view->isVisible()) view->Draw(dlg);
}

void QtUi::HideProgress(const shell::TWaitDlg& dlg) {
  View(dlg)->hide();
  // Lets the hiding take effect while the logic still runs. User input stays queued, so no click
  // can start something in the middle of it.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                  QEventLoop::ExcludeSocketNotifiers);
}

}  // namespace gui
