// Little-endian byte appending for the records of the cache index file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace navfixture::detail {

inline void PutInt32(std::string& out, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

inline void PutUInt16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

inline void PutByte(std::string& out, int value) { out.push_back(static_cast<char>(value)); }

// A string as the cache stores it: int32 length (with the NUL), the bytes and
// a NUL; an empty string is stored as length 0 with no bytes.
inline void PutCountedString(std::string& out, std::string_view text) {
  if (text.empty()) {
    PutInt32(out, 0);
    return;
  }
  PutInt32(out, static_cast<int32_t>(text.size() + 1));
  out.append(text);
  out.push_back('\0');
}

}  // namespace navfixture::detail
