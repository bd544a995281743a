// Dates for generated records that hold no "M" byte, so that no date field
// can look like the start of a cache file name.
#pragma once

#include <cstdint>

namespace navfixture::detail {

inline int32_t AvoidNameBytes(int32_t t) {
  auto has_m = [](uint32_t v) {
    for (int s = 0; s < 24; s += 8)  // the year byte is left as it is
      if (((v >> s) & 0xFF) == 'M') return true;
    return false;
  };
  while (has_m(static_cast<uint32_t>(t))) ++t;
  return t;
}

}  // namespace navfixture::detail
