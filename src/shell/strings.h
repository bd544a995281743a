// String helpers shared by all commands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "win/paths/ascii.h"

namespace shell {

// s with a..z in capitals; every other byte unchanged.
using win::UpperAscii;
// Decimal text of a signed 32-bit integer.
std::string IntToText(int32_t n);
// "file:///" + path with ':' -> '|' and '\' -> '/'; empty for an empty path.
std::string PathToFileUrl(std::string_view path);
// Position of the last c in s, 0 when absent.
long LastPos(char c, std::string_view s);
// 0..25 for a letter, 0 for anything else.
int LetterIndex(char c);

}  // namespace shell
