/*
 * Converts numbers, paths and letters for the commands, without any shared state.
 */
#include "shell/strings.h"

namespace shell {

std::string IntToText(int32_t n) { return std::to_string(n); }

std::string PathToFileUrl(std::string_view path) {
  if (path.empty()) return {};
  std::string out = "file:///";
  for (char c : path) {
    if (c == ':') {
      out += '|';
    } else if (c == '\\') {
      out += '/';
    } else {
      out += c;
    }
  }
  return out;
}

long LastPos(char c, std::string_view s) {
  size_t at = s.rfind(c);
  return at == std::string_view::npos ? 0 : static_cast<long>(at) + 1;
}

// A result of 0 does not tell a or A from a character that is no letter.
int LetterIndex(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= 'A' && c <= 'Z') return c - 'A';
  return 0;
}

}  // namespace shell
