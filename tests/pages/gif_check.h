// A small GIF reader for the icon test: checks the header and decodes the LZW
// stream of the first image, so that the test sees whether a viewer could
// draw the picture.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gif_check {

// Walks the bytes once from header to trailer, joins the data sub-blocks into one buffer and then
// unpacks that buffer as LZW codes of growing width. Anything outside the one layout it accepts,
// such as a local colour table or a further block after the image, gives nullopt rather than a
// partial picture.
struct Picture {
  int width = 0, height = 0, colours = 0;
  std::vector<uint8_t> pixels;  // colour indices, row by row
};

inline std::optional<Picture> Decode(const std::vector<uint8_t>& g) {
  auto u16 = [&](size_t at) { return g[at] | (g[at + 1] << 8); };
  if (g.size() < 13 + 10 + 2) return std::nullopt;
  Picture pic;
  size_t pos = 6;
  bool table = (g[10] & 0x80) != 0;
  // The low three bits hold the table size: 3 gives 2 << 3 = 16 colours, so 48 table bytes and an
  // image descriptor at offset 61.
  pic.colours = table ? 2 << (g[10] & 7) : 0;
  pos = 13 + 3 * static_cast<size_t>(pic.colours);
  if (pos + 10 > g.size() || g[pos] != ',') return std::nullopt;
  pic.width = u16(pos + 5);
  pic.height = u16(pos + 7);
  if (g[pos + 9] & 0x80) return std::nullopt;  // no local table expected
  pos += 10;
  int min_code = g[pos++];
  std::vector<uint8_t> data;
  while (pos < g.size() && g[pos] != 0) {
    size_t n = g[pos++];
    if (pos + n > g.size()) return std::nullopt;
    data.insert(data.end(), g.begin() + static_cast<long>(pos),
                g.begin() + static_cast<long>(pos + n));
    pos += n;
  }
  if (pos + 2 != g.size() || g[pos + 1] != ';') return std::nullopt;  // terminator, trailer

  const int clear = 1 << min_code, eoi = clear + 1;
  std::vector<std::vector<uint8_t>> dict;
  int size = min_code + 1;
  size_t bit = 0;
  std::vector<uint8_t> prev;
  bool have_prev = false;
  for (;;) {
    if (bit + size > data.size() * 8) return std::nullopt;
    int code = 0;
    // Codes are packed lowest bit first and may straddle bytes.
    for (int i = 0; i < size; ++i, ++bit) code |= ((data[bit / 8] >> (bit % 8)) & 1) << i;
    if (code == clear) {
      dict.clear();
      for (int i = 0; i < clear + 2; ++i) dict.push_back({static_cast<uint8_t>(i)});
      size = min_code + 1;
      have_prev = false;
      continue;
    }
    if (code == eoi) break;
    // Only a clear code fills the dictionary, so the stream has to open with one.
    if (dict.empty()) return std::nullopt;
    std::vector<uint8_t> entry;
    if (code < static_cast<int>(dict.size())) {
      entry = dict[code];
    } else if (have_prev && code == static_cast<int>(dict.size())) {
      // The code names the entry about to be added: the previous string plus its own first index.
      entry = prev;
      entry.push_back(prev[0]);
    } else {
      return std::nullopt;
    }
    pic.pixels.insert(pic.pixels.end(), entry.begin(), entry.end());
    if (have_prev) {
      std::vector<uint8_t> add = prev;
      add.push_back(entry[0]);
      dict.push_back(add);
      // With min_code 4 the list starts at 18 entries, and reaching 32 widens codes from five to
      // six bits.
      if (static_cast<int>(dict.size()) == (1 << size) && size < 12) ++size;
    }
    prev = entry;
    have_prev = true;
  }
  return pic;
}

}  // namespace gif_check
