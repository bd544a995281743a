// The desktop clipboard (QClipboard) as the program's text clipboard. The
// desktop is a boundary to the host: a DOS file URL ("file:///C|/...") put on
// it becomes the host's file URL, so that a host browser can open what is
// pasted; the program reads back the text it put there.
#pragma once

#include <QString>

#include "win/paths/env.h"
#include "win/stores/clipboard.h"

namespace gui {

class DesktopClipboard : public win::Clipboard {
 public:
  explicit DesktopClipboard(const win::Env& env) : env_(env) {}

  void SetText(const std::string& text) override;
  std::string GetText() const override;

 private:
  const win::Env& env_;
  // The program's last text and what the desktop was given for it.
  std::string program_text_;
  QString desktop_text_;
};

}  // namespace gui
