/*
 * Converts between host time and the packed DOS form through the C library's local time, so both
 * directions depend on the process's time zone, and an odd second is lost.
 */
#include "win/files/dos_time.h"

namespace win {

namespace {
constexpr int kFirstDosYear = 1980;
constexpr int kLastDosYear = 2107;  // 1980 + the 7 bits of the year field
// 1-1-1980 0:00, the earliest packed time.
constexpr uint32_t kFirstDosDateTime = (1u << 21) | (1u << 16);
}  // namespace

// 15 March 2024 13:45:31 gives date 44<<9 | 3<<5 | 15 = 0x586F and time 13<<11 | 45<<5 | 15 =
// 0x6DAF, and unpacks to 13:45:30.
uint32_t PackDosDateTime(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  int year = tm.tm_year + 1900;
  if (year < kFirstDosYear) return kFirstDosDateTime;
  if (year > kLastDosYear) year = kLastDosYear;
  uint32_t date = (static_cast<uint32_t>(year - kFirstDosYear) << 9) |
                  (static_cast<uint32_t>(tm.tm_mon + 1) << 5) | static_cast<uint32_t>(tm.tm_mday);
  uint32_t time = (static_cast<uint32_t>(tm.tm_hour) << 11) |
                  (static_cast<uint32_t>(tm.tm_min) << 5) | static_cast<uint32_t>(tm.tm_sec / 2);
  return (date << 16) | time;
}

std::time_t UnpackDosDateTime(uint32_t packed) {
  std::tm tm{};
  uint32_t date = packed >> 16, time = packed & 0xFFFF;
  tm.tm_year = static_cast<int>((date >> 9) & 0x7F) + (kFirstDosYear - 1900);
  tm.tm_mon = static_cast<int>((date >> 5) & 0x0F) - 1;
  tm.tm_mday = static_cast<int>(date & 0x1F);
  tm.tm_hour = static_cast<int>((time >> 11) & 0x1F);
  tm.tm_min = static_cast<int>((time >> 5) & 0x3F);
  tm.tm_sec = static_cast<int>(time & 0x1F) * 2;
  // Lets mktime work out daylight saving; 0 would shift summer times by an hour.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

}  // namespace win
