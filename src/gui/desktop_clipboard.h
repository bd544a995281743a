// The desktop clipboard (QClipboard) as the program's text clipboard.
#pragma once

#include "win/clipboard.h"

namespace gui {

class DesktopClipboard : public win::Clipboard {
 public:
  void SetText(const std::string& text) override;
  std::string GetText() const override;
};

}  // namespace gui
