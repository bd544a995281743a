// Picture encoders behind TinyGif and TinyJpeg, for the demo's own pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace navfixture::detail {

// A GIF89a of width x height palette indices (row by row).
std::string EncodeGif(int width, int height, const std::vector<uint32_t>& palette,
                      const std::vector<uint8_t>& pixels);
// A baseline grey JPEG, 8 pixels high, one flat 8x8 block per level (0..255).
std::string FlatJpeg(int blocks_wide, const std::vector<int>& block_levels);

}  // namespace navfixture::detail
