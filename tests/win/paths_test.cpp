/*
 * Checks that DOS names find host files whatever their letter case, and that a file does not pass
 * for a folder or the reverse.
 */
#include <gtest/gtest.h>

#include "support/test_world.h"
#include "win/files/files.h"
#include "win/paths/env.h"

namespace {

using testing_support::TestWorld;

TEST(PathsTest, CaseInsensitiveLookupAndTrailingDots) {
  TestWorld w;
  w.WriteFile("C:\\Netscape\\Cache\\M0PP2P5N", "gif");
  EXPECT_TRUE(win::FileExists(w.env, "c:\\NETSCAPE\\cache\\m0pp2p5n"));
  EXPECT_TRUE(win::FileExists(w.env, "C:\\NETSCAPE\\CACHE\\M0PP2P5N."));
  EXPECT_TRUE(win::DirectoryExists(w.env, "C:\\NETSCAPE\\CACHE"));
  EXPECT_FALSE(win::FileExists(w.env, "C:\\NETSCAPE\\CACHE"));
  // The .. cancels b, and c loses its trailing dots and blank.
  EXPECT_EQ(w.env.FullPath("c:/a/./b/../c.. "), "C:\\a\\c");
}

}  // namespace
