// Packed DOS date and time: date in the high word (year-1980:7, month:4,
// day:5), time in the low word (hour:5, minute:6, seconds/2:5), local time.
#pragma once

#include <cstdint>
#include <ctime>

namespace win {

// Times before 1980 give 1-1-1980 0:00; years after 2107 are cut to 2107.
uint32_t PackDosDateTime(std::time_t t);
std::time_t UnpackDosDateTime(uint32_t packed);

}  // namespace win
