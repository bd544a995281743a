// Small valid pictures drawn by this project for the cache files: a GIF
// encoder that keeps the LZW code width fixed (a clear code before the table
// would grow) and a baseline JPEG of flat grey blocks.
#include "pictures.h"

#include <cstdint>
#include <string>
#include <vector>

#include "byte_writer.h"
#include "navfixture.h"

namespace navfixture {
namespace {

using detail::PutUInt16;

// Packs codes of a fixed width, least significant bit first, as GIF does.
class BitPacker {
 public:
  void Put(unsigned code, int width) {
    acc_ |= code << bits_;
    bits_ += width;
    while (bits_ >= 8) {
      bytes_.push_back(static_cast<char>(acc_ & 0xFF));
      acc_ >>= 8;
      bits_ -= 8;
    }
  }
  std::string Finish() {
    if (bits_ > 0) bytes_.push_back(static_cast<char>(acc_ & 0xFF));
    return bytes_;
  }

 private:
  unsigned acc_ = 0;
  int bits_ = 0;
  std::string bytes_;
};

}  // namespace

namespace detail {

std::string EncodeGif(int width, int height, const std::vector<uint32_t>& palette,
                      const std::vector<uint8_t>& pixels) {
  // Colour table of 2^depth entries, depth at least 2 (the LZW minimum).
  int depth = 2;
  while ((1u << depth) < palette.size()) ++depth;
  const unsigned colours = 1u << depth;
  std::string gif = "GIF89a";
  PutUInt16(gif, static_cast<uint16_t>(width));
  PutUInt16(gif, static_cast<uint16_t>(height));
  gif.push_back(static_cast<char>(0x80 | ((depth - 1) << 4) | (depth - 1)));
  gif.push_back('\0');  // background colour
  gif.push_back('\0');  // aspect ratio
  for (unsigned i = 0; i < colours; ++i) {
    const uint32_t rgb = i < palette.size() ? palette[i] : 0;
    gif.push_back(static_cast<char>(rgb >> 16));
    gif.push_back(static_cast<char>(rgb >> 8));
    gif.push_back(static_cast<char>(rgb));
  }
  gif += '\x2C';
  PutUInt16(gif, 0);
  PutUInt16(gif, 0);
  PutUInt16(gif, static_cast<uint16_t>(width));
  PutUInt16(gif, static_cast<uint16_t>(height));
  gif.push_back('\0');  // no local table, not interlaced

  const unsigned clear = colours;
  const unsigned end = colours + 1;
  const int code_width = depth + 1;
  // After a clear, each code but the first adds a table entry; the width
  // grows once the next entry reaches 2^code_width, so clear before that.
  const unsigned run = (1u << code_width) - (colours + 2);
  BitPacker packer;
  unsigned since_clear = run;
  for (uint8_t p : pixels) {
    if (since_clear == run) {
      packer.Put(clear, code_width);
      since_clear = 0;
    }
    packer.Put(p, code_width);
    ++since_clear;
  }
  packer.Put(end, code_width);
  const std::string data = packer.Finish();
  gif.push_back(static_cast<char>(depth));
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, data.size() - at);
    gif.push_back(static_cast<char>(n));
    gif.append(data, at, n);
  }
  gif.push_back('\0');
  gif.push_back(';');
  return gif;
}

std::string FlatJpeg(int blocks_wide, const std::vector<int>& block_levels) {
  // One grey component, 8x8 blocks in a row, each block a flat level: only
  // DC coefficients, all AC coefficients zero (end of block at once).
  auto segment = [](std::string& out, uint8_t marker, const std::string& body) {
    out.push_back('\xFF');
    out.push_back(static_cast<char>(marker));
    out.push_back(static_cast<char>((body.size() + 2) >> 8));
    out.push_back(static_cast<char>((body.size() + 2) & 0xFF));
    out += body;
  };
  std::string jpg = "\xFF\xD8";
  segment(jpg, 0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
  segment(jpg, 0xDB, std::string(1, '\0') + std::string(64, '\x01'));  // all steps 1
  std::string sof = "\x08";
  sof += '\0';
  sof += '\x08';  // height 8
  sof += static_cast<char>((blocks_wide * 8) >> 8);
  sof += static_cast<char>((blocks_wide * 8) & 0xFF);
  sof += std::string("\x01\x01\x11\x00", 4);
  segment(jpg, 0xC0, sof);
  // DC table: categories 0 to 11, each with a 4-bit code (0000 .. 1011).
  std::string dc = std::string(1, '\x00') + std::string(3, '\0') + '\x0C' + std::string(12, '\0');
  for (int i = 0; i < 12; ++i) dc.push_back(static_cast<char>(i));
  segment(jpg, 0xC4, dc);
  // AC table: one code "0" of length 1 for end of block.
  std::string ac = std::string(1, '\x10') + '\x01' + std::string(15, '\0') + '\0';
  segment(jpg, 0xC4, ac);
  segment(jpg, 0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6));

  // Entropy-coded data, most significant bit first, FF bytes stuffed.
  std::string scan;
  uint32_t acc = 0;
  int bits = 0;
  auto put = [&](uint32_t value, int width) {
    for (int i = width - 1; i >= 0; --i) {
      acc = (acc << 1) | ((value >> i) & 1);
      if (++bits == 8) {
        scan.push_back(static_cast<char>(acc));
        if ((acc & 0xFF) == 0xFF) scan.push_back('\0');
        acc = 0;
        bits = 0;
      }
    }
  };
  int previous = 0;
  for (int level : block_levels) {
    // A flat block of level L (0..255) has DC = (L - 128) * 8.
    const int dc_value = (level - 128) * 8;
    const int diff = dc_value - previous;
    previous = dc_value;
    int category = 0;
    for (int m = diff < 0 ? -diff : diff; m > 0; m >>= 1) ++category;
    put(static_cast<uint32_t>(category), 4);
    if (category > 0) {
      const int extra = diff >= 0 ? diff : diff + (1 << category) - 1;
      put(static_cast<uint32_t>(extra), category);
    }
    put(0, 1);  // end of block
  }
  if (bits > 0) put((1u << (8 - bits)) - 1, 8 - bits);  // pad with ones
  jpg += scan;
  jpg += "\xFF\xD9";
  return jpg;
}

}  // namespace detail

std::string TinyGif() { return detail::EncodeGif(1, 1, {0x336699, 0xFFFFFF}, {0}); }

std::string TinyJpeg() { return detail::FlatJpeg(1, {160}); }

}  // namespace navfixture
