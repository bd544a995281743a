#include "gui/wait_view.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPalette>

#include "gui/ansi_text.h"
#include "gui/form_font.h"
#include "gui/window_frame.h"

namespace gui {

namespace {

QLabel* MakeLabel(QWidget* parent, const shell::TLabel& design) {
  auto* label = new QLabel(FromAnsi(design.Caption), parent);
  label->setGeometry(design.Left, design.Top, design.Width, design.Height);
  label->setFont(FormFont(design.FontPixels));
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(false);
  return label;
}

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
  label1_ = MakeLabel(this, design.Label1);
  label1_->setAutoFillBackground(true);  // lime, like the window
  label2_ = MakeLabel(this, design.Label2);
  label3_ = MakeLabel(this, design.Label3);
  CenterOnScreen(this);
}

void WaitView::Draw(const shell::TWaitDlg& dlg) {
  label1_->setText(FromAnsi(dlg.Label1.Caption));
  label2_->setText(FromAnsi(dlg.Label2.Caption));
  label3_->setText(FromAnsi(dlg.Label3.Caption));
  repaint();
  // The window may not be on the screen yet (a window shown while the thread
  // is busy is mapped by the event loop): let paint and expose events through,
  // but no input, so the running command is never re-entered.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                  QEventLoop::ExcludeSocketNotifiers);
}

void WaitView::closeEvent(QCloseEvent* event) {
  // The command that showed the window closes it.
  event->ignore();
}

}  // namespace gui
