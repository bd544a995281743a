/*
 * Cuts a height into 5-pixel strips whose green falls from 255 towards 0.
 */
#include "forms/main_win_paint.h"

namespace forms {

std::vector<Band> GradientBands(int w, int h) {
  std::vector<Band> bands;
  if (h <= 0) return bands;
  // With h = 188, k ends at 37: green 5, rows 185 to 190, two beyond the area. As k is at most h /
  // 5, green cannot drop below 0.
  for (int k = 0; k <= h / 5; ++k) {
    bands.push_back({0, 5 * k, w, 5 * k + 5, 0, 255 - (1275 * k) / h, 0});
  }
  return bands;
}

}  // namespace forms
