#include "gui/wait_view.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPalette>
#include <QThread>
#include <QWindow>

#include "gui/ansi_text.h"
#include "gui/form_font.h"
#include "gui/form_label.h"
#include "gui/window_frame.h"

namespace gui {

namespace {

// How long showing the window waits for the window system at most.
constexpr qint64 kExposeWaitMs = 1000;

}  // namespace

WaitView::WaitView(const shell::TWaitDlg& design, QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QString::fromLatin1(shell::TWaitDlg::kCaption));
  SetFixedSingleBorder(this, BorderButtons::SystemMenuOnly);
  setFixedSize(shell::TWaitDlg::kClientWidth, shell::TWaitDlg::kClientHeight);
  setAutoFillBackground(true);
  QPalette lime = palette();
  lime.setColor(QPalette::Window, QColor(0, 255, 0));
  lime.setColor(QPalette::WindowText, Qt::black);
  setPalette(lime);
  setCursor(Qt::WaitCursor);
  label1_ = MakeFormLabel(this, design.Label1);
  label1_->setAutoFillBackground(true);  // lime, like the window
  label2_ = MakeFormLabel(this, design.Label2);
  label3_ = MakeFormLabel(this, design.Label3);
  CenterOnScreen(this);
}

void WaitView::Appear() {
  show();
  raise();
  // The command that shows the window holds the thread, so the window must
  // reach the screen now: wait (briefly) until the window system has mapped
  // and exposed it, letting no input through.
  QWindow* window = windowHandle();
  QElapsedTimer waited;
  waited.start();
  while (window != nullptr && !window->isExposed() && waited.elapsed() < kExposeWaitMs) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers);
    QThread::msleep(2);
  }
}

void WaitView::ToFront() {
  raise();
  activateWindow();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                  QEventLoop::ExcludeSocketNotifiers);
}

void WaitView::Draw(const shell::TWaitDlg& dlg) {
  label1_->setText(FromAnsi(dlg.Label1.Caption));
  label2_->setText(FromAnsi(dlg.Label2.Caption));
  label3_->setText(FromAnsi(dlg.Label3.Caption));
  repaint();
  // Let the paint and expose events through, but no input, so that the
  // running command is never re-entered.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                  QEventLoop::ExcludeSocketNotifiers);
}

void WaitView::closeEvent(QCloseEvent* event) {
  // The command that showed the window closes it.
  event->ignore();
}

}  // namespace gui
