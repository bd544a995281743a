// Pascal string arithmetic on byte strings: positions count from 1, "not
// found" is 0, and out-of-range arguments are clamped the way Pascal's
// Copy/Delete/Insert clamp them, so that algorithms read step by step.
#pragma once

#include <string>
#include <string_view>

namespace shell {

// Position of the first occurrence of needle in s, 0 when absent (or empty needle).
long Pos(std::string_view needle, std::string_view s);
// Like Pos, searching from position `from` on (positions below 1 count as 1).
long PosFrom(std::string_view needle, std::string_view s, long from);
// count characters of s from position index; an index below 1 starts at 1.
std::string Copy(std::string_view s, long index, long count);
// Removes count characters from index; nothing when index < 1, index past the
// end, or count <= 0.
void Delete(std::string& s, long index, long count);
// Inserts piece at index, clamped to 1 .. length + 1.
void Insert(std::string_view piece, std::string& s, long index);

}  // namespace shell
