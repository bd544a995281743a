// DOS attributes stored on the host.
#include "win/file_attributes.h"

#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <filesystem>

#include "support/test_world.h"
#include "win/errors.h"

namespace fs = std::filesystem;

namespace {

using testing_support::TestWorld;

TEST(FileOpsTest, SetFileAttributesStoresDosAttrib) {
  TestWorld w;
  w.WriteFile("C:\\F.TXT", "f");
  ASSERT_EQ(win::SetFileAttributes(w.env, "C:\\F.TXT", win::faHidden | win::faArchive), 0);
  char buf[32] = {};
  if (::getxattr(w.Host("C:\\F.TXT").c_str(), "user.DOSATTRIB", buf, sizeof buf - 1) < 0) {
    GTEST_SKIP() << "the host folder keeps no user extended attributes";
  }
  EXPECT_STREQ(buf, "0x22");
  EXPECT_EQ(win::GetFileAttributes(w.env, "C:\\F.TXT"), win::faHidden | win::faArchive);
  EXPECT_EQ(win::SetFileAttributes(w.env, "C:\\NONE.TXT", 0), win::kFileNotFound);
}

}  // namespace
