// DOS wildcard patterns of a file name.
#pragma once

#include <string_view>

namespace win {

// Windows wildcard match, case-blind: * any run, ? any one character. Stars,
// question marks and a final "." or ".*" left at the end of the pattern also
// match nothing ("A*.*" and "A?" find "A").
bool WildMatch(std::string_view pattern, std::string_view name);

}  // namespace win
