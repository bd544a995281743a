/*
 * Encodes bytes for use in addresses and names, one byte at a time.
 */
#include "win/paths/percent.h"

namespace win {

std::string PercentEncode(std::string_view bytes, std::string_view keep) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  // Unsigned, so that bytes above 127 index kHex within 0 to 15: 0xE9 gives "%E9".
  for (unsigned char c : bytes) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (alnum || keep.find(static_cast<char>(c)) != std::string_view::npos) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace win
