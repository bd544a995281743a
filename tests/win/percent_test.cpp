/*
 * Checks by table that percent encoding leaves ASCII letters, digits and the bytes listed in keep
 * as they are, and writes the other bytes as % and two upper-case hex digits.
 */
#include "win/paths/percent.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PercentTest, KeepsLettersDigitsAndTheGivenBytesOnly) {
  struct Case {
    std::string bytes;
    std::string keep;
    std::string encoded;
  } cases[] = {
      {"AZaz09", "", "AZaz09"},
      {"a b/c", "", "a%20b%2Fc"},
      {"a b/c", "/", "a%20b/c"},
      {std::string("x\0y", 3), "", "x%00y"},
      {std::string("x\0y", 3), "-", "x%00y"},  // the keep set's end is no byte of it
      {"\xE8\xFF\x7F", "", "%E8%FF%7F"},
      {"100%", "%", "100%"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(win::PercentEncode(c.bytes, c.keep), c.encoded) << c.encoded;
  }
}

}  // namespace
