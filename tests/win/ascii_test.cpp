// The ASCII case fold: only a to z and A to Z change.
#include "win/paths/ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AsciiTest, OnlyTheAsciiLettersChangeCase) {
  // The bytes on either side of both letter ranges, and ANSI letters.
  const std::string mixed = "@AZ[`az{\xC4\xE4\xDF 09";
  EXPECT_EQ(win::UpperAscii(mixed), "@AZ[`AZ{\xC4\xE4\xDF 09");
  EXPECT_EQ(win::LowerAscii(mixed), "@az[`az{\xC4\xE4\xDF 09");
}

TEST(AsciiTest, EqualNoCaseFoldsAsciiLettersOnly) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  const Case cases[] = {
      {"Netscape", "NETSCAPE", true},
      {"www_openurl", "WWW_OpenURL", true},
      {"", "", true},
      {"NSShell", "NSShel", false},
      {"\xC4", "\xE4", false},
      {"@", "`", false},
      {"[", "{", false},
  };
  for (const Case& c : cases) EXPECT_EQ(win::EqualNoCase(c.a, c.b), c.equal) << c.a << "|" << c.b;
}

}  // namespace
