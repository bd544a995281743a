// The shared string helpers and the Pascal string arithmetic under them.
#include "shell/strings.h"

#include <gtest/gtest.h>

#include <climits>

#include "shell/pascal.h"

namespace {

TEST(StringHelpersTest, UpperAsciiChangesOnlyAToZ) {
  EXPECT_EQ(shell::UpperAscii("abc xyz"), "ABC XYZ");
  // The characters next to each letter range stay as they are: '@' and '[' border A to Z, '`' and
  // '{' border a to z. The bytes above 0x7F, negative where char is signed, must pass through too.
  EXPECT_EQ(shell::UpperAscii("09!@[`{~ \xE9\xE0\xFF\xC4"), "09!@[`{~ \xE9\xE0\xFF\xC4");
  // The explicit length keeps the zero byte and the b after it in the string; built from the bare
  // literal, it would end after the a.
  EXPECT_EQ(shell::UpperAscii(std::string("a\0b", 3)), std::string("A\0B", 3));
  EXPECT_EQ(shell::UpperAscii(""), "");
}

TEST(StringHelpersTest, IntToText) {
  EXPECT_EQ(shell::IntToText(-255), "-255");
  EXPECT_EQ(shell::IntToText(0), "0");
  EXPECT_EQ(shell::IntToText(20000), "20000");
  // The smallest value has no positive counterpart in 32 bits, so a conversion that negates first
  // would overflow here.
  EXPECT_EQ(shell::IntToText(INT32_MIN), "-2147483648");
  EXPECT_EQ(shell::IntToText(INT32_MAX), "2147483647");
}

TEST(StringHelpersTest, PathToFileUrl) {
  EXPECT_EQ(shell::PathToFileUrl("C:\\SURFKEEP\\CACHE.HTM"), "file:///C|/SURFKEEP/CACHE.HTM");
  EXPECT_EQ(shell::PathToFileUrl("D:\\A B\\X.HTM"), "file:///D|/A B/X.HTM");
  EXPECT_EQ(shell::PathToFileUrl(""), "");
  // Every colon becomes a bar, not just the drive's, both backslashes become slashes, and an
  // existing %20 is not escaped again.
  EXPECT_EQ(shell::PathToFileUrl("a:b:\\\\%20"), "file:///a|b|//%20");
}

TEST(StringHelpersTest, LastPos) {
  // Positions count from 1, so the second dot is at 10 and 0 is free to mean not found.
  EXPECT_EQ(shell::LastPos('.', "index.old.htm"), 10);
  EXPECT_EQ(shell::LastPos('/', "no slashes"), 0);
  EXPECT_EQ(shell::LastPos('x', "x"), 1);
  EXPECT_EQ(shell::LastPos('x', ""), 0);
}

TEST(StringHelpersTest, LetterIndex) {
  EXPECT_EQ(shell::LetterIndex('A'), 0);
  EXPECT_EQ(shell::LetterIndex('a'), 0);
  EXPECT_EQ(shell::LetterIndex('C'), 2);
  EXPECT_EQ(shell::LetterIndex('Z'), 25);
  EXPECT_EQ(shell::LetterIndex('z'), 25);
  // Anything but a letter gives 0, the same as 'A', so the result alone cannot tell the two apart.
  for (char c : {'0', '@', '[', '`', '{', ':', '\xC4'}) EXPECT_EQ(shell::LetterIndex(c), 0) << c;
}

TEST(PascalTest, PosAndPosFrom) {
  EXPECT_EQ(shell::Pos("CACHE", "C:\\NETSCAPE\\CACHE\\FAT.DB"), 13);
  EXPECT_EQ(shell::Pos("x", "abc"), 0);
  // An empty pattern is never found, unlike std::string::find, which would match it at the start.
  EXPECT_EQ(shell::Pos("", "abc"), 0);
  EXPECT_EQ(shell::Pos("abcd", "abc"), 0);
  // The result counts from the start of the whole text, not from the starting position: the search
  // skips the a at 1 and reports the one at 4.
  EXPECT_EQ(shell::PosFrom("a", "abca", 2), 4);
  EXPECT_EQ(shell::PosFrom("a", "abca", -5), 1);
  EXPECT_EQ(shell::PosFrom("a", "abca", 5), 0);
  EXPECT_EQ(shell::PosFrom("a", "abca", 99), 0);
}

TEST(PascalTest, CopyDeleteInsertClampLikePascal) {
  EXPECT_EQ(shell::Copy("abcdef", 2, 3), "bcd");
  // An index below 1 moves up to 1 and the count stays whole, which gives "ab" and not "a".
  EXPECT_EQ(shell::Copy("abcdef", 0, 2), "ab");
  EXPECT_EQ(shell::Copy("abcdef", 5, 255), "ef");
  EXPECT_EQ(shell::Copy("abcdef", 7, 1), "");
  EXPECT_EQ(shell::Copy("abcdef", 2, -1), "");
  // Delete does not clamp its index as Copy does: index 0 removes nothing, while a count past the
  // end removes just what is there.
  struct DeleteCase {
    long index, count;
    const char* result;
  } deletes[] = {{2, 2, "adef"},  {0, 2, "abcdef"}, {7, 1, "abcdef"},
                 {5, 99, "abcd"}, {1, 0, "abcdef"}, {3, -2, "abcdef"}};
  for (const DeleteCase& d : deletes) {
    std::string s = "abcdef";
    shell::Delete(s, d.index, d.count);
    EXPECT_EQ(s, d.result) << d.index << "," << d.count;
  }
  // Insert clamps at both ends: -3 puts the text in front and 99 appends it.
  struct InsertCase {
    long index;
    const char* result;
  } inserts[] = {{1, "XYabc"}, {2, "aXYbc"}, {4, "abcXY"}, {99, "abcXY"}, {-3, "XYabc"}};
  for (const InsertCase& c : inserts) {
    std::string s = "abc";
    shell::Insert("XY", s, c.index);
    EXPECT_EQ(s, c.result) << c.index;
  }
}

}  // namespace
