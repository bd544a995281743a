/*
 * Remembers the last text set in both its program and its desktop form.
 */
#include "gui/desktop_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "gui/ansi_text.h"
#include "win/paths/file_url.h"

namespace gui {

void DesktopClipboard::SetText(const std::string& text) {
  program_text_ = text;
  desktop_text_ = FromAnsi(win::HostFileUrl(env_, text));
  QGuiApplication::clipboard()->setText(desktop_text_);
}

std::string DesktopClipboard::GetText() const {
  QString now = QGuiApplication::clipboard()->text();
  // A differing desktop text came from elsewhere, so the remembered original no longer applies.
  if (!desktop_text_.isNull() && now == desktop_text_) return program_text_;
  return ToAnsi(now);
}

}  // namespace gui
