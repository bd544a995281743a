// Packed DOS dates and times in local time.
#include "win/files/dos_time.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "scoped_time_zone.h"
#include "support/test_world.h"

namespace fs = std::filesystem;

namespace {

using testing_support::TestWorld;
using win_test::ScopedTimeZone;

TEST(PackedDateTest, PacksLocalTimeFields) {
  ScopedTimeZone utc("UTC");
  std::tm tm{};
  tm.tm_year = 1997 - 1900;
  tm.tm_mon = 5;  // June
  tm.tm_mday = 14;
  tm.tm_hour = 13;
  tm.tm_min = 45;
  tm.tm_sec = 31;
  std::time_t t = ::timegm(&tm);
  uint32_t packed = win::PackDosDateTime(t);
  EXPECT_EQ(packed >> 16, (17u << 9) | (6u << 5) | 14u);
  EXPECT_EQ(packed & 0xFFFF, (13u << 11) | (45u << 5) | 15u);  // seconds / 2
  EXPECT_EQ(win::UnpackDosDateTime(packed), t - 1);
  // Before 1980 the earliest packed date stands in.
  EXPECT_EQ(win::PackDosDateTime(0), (((0u << 9) | (1u << 5) | 1u) << 16));
  // The date follows the local zone.
  ScopedTimeZone east("UTC-10");
  EXPECT_EQ(win::PackDosDateTime(t) & 0xFFFF, (23u << 11) | (45u << 5) | 15u);
}

}  // namespace
