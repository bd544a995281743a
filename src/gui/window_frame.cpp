#include "gui/window_frame.h"

#include <QGuiApplication>
#include <QScreen>

namespace gui {

void SetFixedSingleBorder(QWidget* window, BorderButtons buttons) {
  Qt::WindowType type = window->windowType() == Qt::Dialog ? Qt::Dialog : Qt::Window;
  Qt::WindowFlags flags = type | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint;
  if (buttons == BorderButtons::SystemMenuAndMinimise) flags |= Qt::WindowMinimizeButtonHint;
  window->setWindowFlags(flags);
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
