#include "gui/desktop_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "gui/ansi_text.h"

namespace gui {

void DesktopClipboard::SetText(const std::string& text) {
  QGuiApplication::clipboard()->setText(FromAnsi(text));
}

std::string DesktopClipboard::GetText() const {
  return ToAnsi(QGuiApplication::clipboard()->text());
}

}  // namespace gui
