// The main window's background: a vertical green gradient in bands of 5
// pixels, from pure green at the top to nearly black at the bottom.
#pragma once

#include <vector>

namespace forms {

struct Band {
  int Left, Top, Right, Bottom;  // the rectangle (Right and Bottom exclusive)
  int Red, Green, Blue;
};

// The bands FormPaint fills for a client area of w x h pixels, top to bottom:
// for k = 0 .. h div 5 the rectangle (0, 5k)-(w, 5k + 5) in red 0, green
// 255 - (1275 * k) div h, blue 0. No client height: no bands.
std::vector<Band> GradientBands(int w, int h);

}  // namespace forms
