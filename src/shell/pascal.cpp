/*
 * Turns positions that count from 1 into the 0-based offsets of the standard string. Arguments are
 * checked or clamped before each substr, erase or insert, which would throw for a start past the
 * end.
 */
#include "shell/pascal.h"

namespace shell {

long Pos(std::string_view needle, std::string_view s) { return PosFrom(needle, s, 1); }

long PosFrom(std::string_view needle, std::string_view s, long from) {
  if (needle.empty()) return 0;
  if (from < 1) from = 1;
  if (static_cast<size_t>(from - 1) > s.size()) return 0;
  size_t at = s.find(needle, static_cast<size_t>(from - 1));
  return at == std::string_view::npos ? 0 : static_cast<long>(at) + 1;
}

std::string Copy(std::string_view s, long index, long count) {
  if (index < 1) index = 1;
  if (count <= 0 || static_cast<size_t>(index) > s.size()) return {};
  // substr shortens a count that runs past the end: Copy("ABCDE", 4, 10) gives "DE".
  return std::string(s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count)));
}

void Delete(std::string& s, long index, long count) {
  if (index < 1 || count <= 0 || static_cast<size_t>(index) > s.size()) return;
  s.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

void Insert(std::string_view piece, std::string& s, long index) {
  if (index < 1) index = 1;
  // Index 9 in "AB" becomes 3, which appends the piece.
  if (static_cast<size_t>(index) > s.size() + 1) index = static_cast<long>(s.size()) + 1;
  s.insert(static_cast<size_t>(index - 1), piece);
}

}  // namespace shell
