// The controls the form classes share: a label and a push button, each with
// its design position and size and its caption.
#pragma once

#include <string>

namespace shell {

struct TLabel {
  int Left, Top, Width, Height;
  int FontPixels;
  std::string Caption;
};

struct TButton {
  int Left, Top, Width, Height;
  std::string Caption;
  bool Visible = true;
};

}  // namespace shell
