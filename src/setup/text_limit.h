// The installer's texts are length-prefixed strings of at most 255
// characters; every text it builds is cut to that.
#pragma once

#include <cstddef>
#include <string>

namespace setup {

inline constexpr size_t kMaxText = 255;

// Cuts a text to kMaxText characters, as the length-prefixed strings do.
std::string Cut(std::string text);

}  // namespace setup
