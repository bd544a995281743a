// Controls the form classes share beside TLabel (wait_dlg.h): a push button
// with its design position, size and caption.
#pragma once

#include <string>

namespace shell {

struct TButton {
  int Left, Top, Width, Height;
  std::string Caption;
  bool Visible = true;
};

}  // namespace shell
