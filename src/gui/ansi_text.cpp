/*
 * Converts text character by character between code page 1252 bytes and UTF-16. Bytes below 0x80
 * and from 0xA0 up equal their Unicode values, so kHigh covers only the range between and serves
 * both directions.
 */
#include "gui/ansi_text.h"

#include <array>

namespace gui {

namespace {

// Code page 1252 at 0x80..0x9F; 0 where the code page has no character.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

QString FromAnsi(const std::string& bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  for (unsigned char c : bytes) {
    // A byte without a character, such as 0x81, passes through as the code point of the same
    // number.
    if (c >= 0x80 && c < 0xA0 && kHigh[c - 0x80] != 0) {
      out.append(QChar(kHigh[c - 0x80]));
    } else {
      out.append(QChar(static_cast<char16_t>(c)));
    }
  }
  return out;
}

std::string ToAnsi(const QString& text) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  for (QChar ch : text) {
    char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
      out.push_back(static_cast<char>(u));
      continue;
    }
    char mapped = '?';
    // The index in the table gives the byte: U+2122 stands at 25 and becomes 0x99.
    for (size_t k = 0; k < kHigh.size(); ++k) {
      if (kHigh[k] != 0 && kHigh[k] == u) mapped = static_cast<char>(0x80 + k);
    }
    out.push_back(mapped);
  }
  return out;
}

QString FromAnsiLines(const std::string& bytes) {
  std::string joined;
  joined.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      joined.push_back('\n');
      // Skipping the LF makes one break of the pair; a lone LF is copied unchanged.
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      joined.push_back(bytes[i]);
    }
  }
  return FromAnsi(joined);
}

}  // namespace gui
