// The one percent-encoder of the system (file URLs, DDE socket names).
#pragma once

#include <string>
#include <string_view>

namespace win {

// Letters a to z and A to Z, digits and the bytes in keep stay as they are;
// every other byte becomes "%" and two upper-case hex digits.
std::string PercentEncode(std::string_view bytes, std::string_view keep);

}  // namespace win
