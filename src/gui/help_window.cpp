/*
 * Shows help pages in a QTextBrowser under a row of buttons. ShowPage loads a page, places the
 * window if it was hidden, then brings it to the front. Close, Escape and CloseHelp merely hide
 * it, so the browser and its history live on for the next page.
 */
#include "gui/help_window.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/form_font.h"
#include "gui/window_frame.h"

namespace gui {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Surfkeep Help"));
  resize(560, 480);
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
  auto* back = new QPushButton(QStringLiteral("&Back"), this);
  auto* forward = new QPushButton(QStringLiteral("&Forward"), this);
  auto* close = new QPushButton(QStringLiteral("C&lose"), this);
  bar->addWidget(contents);
  bar->addWidget(back);
  bar->addWidget(forward);
  bar->addStretch();
  bar->addWidget(close);
  layout->addLayout(bar);
  browser_ = new QTextBrowser(this);
  browser_->setOpenLinks(true);
  browser_->setOpenExternalLinks(false);
  browser_->setFont(FormFont(13));
  layout->addWidget(browser_);
  connect(contents, &QPushButton::clicked, browser_, &QTextBrowser::home);
  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  // With each page loaded, the browser's history decides which of the two buttons can be pressed.
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
  connect(close, &QPushButton::clicked, this, &QWidget::hide);
}

void HelpWindow::ShowPage(const std::filesystem::path& host_page) {
  browser_->setSource(QUrl::fromLocalFile(QString::fromStdString(host_page.string())));
  // A window already open keeps the place and size the user gave it.
  if (!isVisible()) FitAndPlace();
  show();
  raise();
  activateWindow();
}

void HelpWindow::CloseHelp() { hide(); }

void HelpWindow::FitAndPlace() {
  const bool by_anchor = anchor_ != nullptr && anchor_->isVisible() && anchor_->screen() != nullptr;
  const QScreen* screen = by_anchor ? anchor_->screen() : this->screen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  // This window's frame will be as thick as the anchor's (same window
  // manager); before it is first shown its own frame is not known yet.
  QSize frame = frameGeometry().size() - geometry().size();
  // The larger value counts in each dimension: an own frame of 0x0 and an anchor's of 8x30 give
  // 8x30, so a 560x480 window takes up 568x510.
  if (by_anchor)
    frame = frame.expandedTo(anchor_->frameGeometry().size() - anchor_->geometry().size());
  // Resized first, because both placements below measure size().
  resize(FitInto(size(), frame, area));
  if (by_anchor) {
    move(PlaceBeside(anchor_->frameGeometry(), size() + frame, area));
  } else if (!area.contains(QRect(pos(), size() + frame))) {
    // Without an anchor the window moves only if it would stick out of the area.
    move(PlaceBeside(area, size() + frame, area));
  }
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
  // With a modifier held, Escape goes on to QWidget.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    hide();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace gui
