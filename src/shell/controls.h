// The controls the form classes share: labels, push buttons, check boxes and
// radio buttons, one-line edit fields and group boxes, each with its design
// position and size and its caption. Positions of controls inside a group box
// count from the group box's corner.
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

// A check box; a radio button holds the same state (its set is a property of
// the form that holds it).
struct TCheckBox {
  int Left, Top, Width, Height;
  std::string Caption;
  bool Checked = false;
};
using TRadioButton = TCheckBox;

struct TEdit {
  int Left, Top, Width, Height;
  std::string Text;
};

struct TGroupBox {
  int Left, Top, Width, Height;
  std::string Caption;
};

}  // namespace shell
