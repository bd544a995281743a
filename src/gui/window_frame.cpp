/*
 * Sets the frame flags of top-level windows and works out their size and place within a screen
 * area. PlaceBeside and FitInto are pure arithmetic on rectangles, while the other two functions
 * change the window they are given.
 */
#include "gui/window_frame.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace gui {

void SetFixedSingleBorder(QWidget* window, BorderButtons buttons) {
  Qt::WindowType type = window->windowType() == Qt::Dialog ? Qt::Dialog : Qt::Window;
  Qt::WindowFlags flags = type | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint;
  if (buttons == BorderButtons::SystemMenuAndMinimise) flags |= Qt::WindowMinimizeButtonHint;
  // Qt hides a visible window when its flags change, so the frame is set before the window is
  // shown.
  window->setWindowFlags(flags);
}

QPoint PlaceBeside(const QRect& anchor, const QSize& size, const QRect& area) {
  constexpr int kGap = 8;
  QPoint place;
  if (anchor.right() + kGap + size.width() <= area.right() + 1) {
    place = QPoint(anchor.right() + 1 + kGap, anchor.top());
  } else if (anchor.left() - kGap - size.width() >= area.left()) {
    // An anchor at x 500 and a width of 300 give x 192: columns 192 to 491, then 8 free ones.
    place = QPoint(anchor.left() - kGap - size.width(), anchor.top());
  } else {
    place = anchor.center() - QPoint(size.width() / 2, size.height() / 2);
  }
  // Inside the area; a window larger than the area keeps its top left corner on it.
  place.setX(std::max(area.left(), std::min(place.x(), area.right() + 1 - size.width())));
  place.setY(std::max(area.top(), std::min(place.y(), area.bottom() + 1 - size.height())));
  return place;
}

QSize FitInto(const QSize& wanted, const QSize& frame, const QRect& area) {
  // A frame of 16 x 39 in an 800 x 600 area leaves 784 x 561, so a wanted 1000 x 500 becomes 784 x
  // 500. The lower bound of 1 x 1 covers a frame larger than the area.
  return wanted.boundedTo((area.size() - frame).expandedTo(QSize(1, 1)));
}

void CenterOnScreen(QWidget* window) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  QRect area = screen->availableGeometry();
  QSize size = window->frameGeometry().size();
  if (size.isEmpty()) size = window->size();
  window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

}  // namespace gui
