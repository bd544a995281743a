/*
 * Matches greedily and backtracks only to the latest star.
 */
#include "win/paths/wildcard.h"

#include <string>

#include "win/paths/ascii.h"

namespace win {

bool WildMatch(std::string_view pat, std::string_view name) {
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pat.size() && (pat[p] == '?' || UpperAsciiChar(pat[p]) == UpperAsciiChar(name[n]))) {
      ++p;
      ++n;
    } else if (p < pat.size() && pat[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      // The latest star takes one more character of name, and matching resumes just after it.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pat.size() && (pat[p] == '*' || pat[p] == '?' || pat[p] == '.')) {
    // "A.*" matches "A", but "A.B" does not: text after the dot must be matched.
    if (pat[p] == '.' && p + 1 < pat.size() && pat[p + 1] != '*') return false;
    ++p;
  }
  return p == pat.size();
}

}  // namespace win
