/*
 * Keeps the main dialog's layout as constant data, measured in dialog units, and holds the
 * arithmetic that turns such units into pixels for a given font. The horizontal base unit is
 * worked out from a measured text width and then serves, with the vertical one, to scale positions
 * and sizes.
 */
#include "setup/d_main.h"

namespace setup {

const DialogTemplate& DMain() {
  using K = ItemKind;
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and callers share one template.
  static const DialogTemplate t{
      "SETUP",
      "DDEWindow",
      23,
      25,
      270,
      167,
      {
          {-1, K::GreyRect, "", 121, 116, 132, 14},
          {101, K::PushButton, "&Start Installation >", 14, 144, 68, 16},
          {105, K::PushButton, "&Readme / Licence", 90, 144, 66, 16},
          {109, K::PushButton, "&Uninstall", 164, 144, 36, 16},
          {102, K::PushButton, "&Exit Setup", 208, 144, 46, 16},
          {106, K::Edit, "C:\\PROG", 120, 46, 134, 12},
          {103, K::Edit, "Application", 121, 82, 134, 12},
          {100, K::ListBox, "", 234, 63, 25, 17, false},
          {154, K::CentreText, "", 14, 112, 88, 16},
          {-1, K::GreyRect, "", 15, 12, 87, 97},
          {-1, K::GreyRect, "", 14, 134, 240, 4},
          {-1, K::Icon, "ICON_3", 28, 84, 0, 0},
          {-1, K::Icon, "ICON_1", 27, 25, 0, 0},
          {-1, K::Icon, "ICON_4", 78, 25, 0, 0},
          {-1, K::Icon, "ICON_5", 78, 84, 0, 0},
          {-1, K::WhiteFrame, "", 48, 92, 25, 1},
          {-1, K::WhiteFrame, "", 48, 32, 25, 1},
          {-1, K::WhiteFrame, "", 84, 44, 1, 37},
          {-1, K::LeftText, "Install to drive and directory:", 120, 34, 102, 8},
          {-1, K::LeftText, "Group name to create or use:", 121, 70, 110, 8},
          {151, K::CentreText, "TITLE", 124, 11, 131, 16},
          {152, K::LeftText, "???", 122, 102, 132, 8},
          {-1, K::CentreText, "Instly ver. 1.50", 28, 14, 64, 8},
          {159, K::LeftText, " ", 124, 118, 126, 10},
      },
  };
  return t;
}

namespace {
// MulDiv: a * b / c rounded to the nearest, halves away from zero.
int MulDiv(int a, int b, int c) {
  // Widened before multiplying, so the product cannot overflow an int.
  long long p = static_cast<long long>(a) * b;
  // Division truncates toward zero, so half of c is added with the sign of p: 98 / 4 gives 25, -42
  // / 4 gives -11. This relies on a positive c.
  long long q = (p >= 0 ? p + c / 2 : p - c / 2) / c;
  return static_cast<int>(q);
}
}  // namespace

PixelRect DialogUnitsToPixels(int x, int y, int cx, int cy, int base_x, int base_y) {
  // Four horizontal or eight vertical units make one base unit: x = 14 with base 6 is 21 pixels.
  return {MulDiv(x, base_x, 4), MulDiv(y, base_y, 8), MulDiv(cx, base_x, 4), MulDiv(cy, base_y, 8)};
}

// The average letter width, rounded: 312 gives 12, then 13 / 2 = 6; 338 gives 13, then 14 / 2 = 7.
int BaseUnitX(int width_of_52_letters) { return (width_of_52_letters / 26 + 1) / 2; }

}  // namespace setup
