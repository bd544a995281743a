// What the commands that write a page (the cache index and the bookmark list)
// share in the report of their result: result codes, messages and which
// counts the result question reports.
#pragma once

#include <cstdint>

namespace pages {

inline constexpr int32_t kResultOutputFailed = -2;   // the page cannot be created
inline constexpr int32_t kResultInputNotFound = -3;  // the input file is not found
// A count that the result question reports: every count of 1 or more,
// however large, so that no success ends without a word.
constexpr bool ReportedCount(int32_t n) { return n >= 1; }

inline constexpr const char* kResultCaption = "Surfkeep Result";
inline constexpr const char* kInputNotFoundText =
    "INPUT FILE NOT FOUND ! \r\n\r\nCheck Options/ Configure !";
inline constexpr const char* kOutputFailedText = "Unable to write output file!";
// The last line of every result question.
inline constexpr const char* kClickNoLine = "(Click No to Copy address to clipboard!)";

}  // namespace pages
