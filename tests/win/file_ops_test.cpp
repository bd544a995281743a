// Existence tests, sizes and ages, and the DOS error codes of the
// create/rename/delete operations.
#include "win/files/file_ops.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <optional>

#include "scoped_time_zone.h"
#include "support/device_nodes.h"
#include "support/test_world.h"
#include "win/files/binary_file.h"
#include "win/files/dos_time.h"
#include "win/files/errors.h"
#include "win/files/file_attributes.h"
#include "win/paths/env.h"

namespace fs = std::filesystem;

namespace {

using testing_support::TestWorld;
using win_test::ScopedTimeZone;

TEST(FileTestsTest, ExistenceSizeAgeAndAttributes) {
  TestWorld w;
  fs::path host = w.WriteFile("C:\\DATA\\Page.htm", "12345");
  EXPECT_TRUE(win::FileExists(w.env, "c:\\data\\PAGE.HTM"));
  EXPECT_FALSE(win::FileExists(w.env, "C:\\DATA"));
  EXPECT_TRUE(win::DirectoryExists(w.env, "C:\\DATA"));
  EXPECT_TRUE(win::DirectoryExists(w.env, "C:\\"));
  EXPECT_FALSE(win::DirectoryExists(w.env, "C:\\DATA\\PAGE.HTM"));
  EXPECT_FALSE(win::FileExists(w.env, "C:\\DATA\\NONE.HTM"));
  EXPECT_FALSE(win::FileExists(w.env, "Q:\\DATA\\PAGE.HTM"));
  EXPECT_EQ(win::FileSize(w.env, "C:\\DATA\\PAGE.HTM"), 5);
  EXPECT_EQ(win::FileSize(w.env, "C:\\DATA\\NONE.HTM"), -1);
  EXPECT_EQ(win::FileAge(w.env, "C:\\DATA"), -1);
  EXPECT_EQ(win::FileAge(w.env, "C:\\DATA\\NONE.HTM"), -1);
  EXPECT_EQ(win::GetFileAttributes(w.env, "C:\\DATA\\PAGE.HTM"), win::faArchive);
  EXPECT_EQ(win::GetFileAttributes(w.env, "C:\\DATA"), win::faDirectory);
  EXPECT_EQ(win::GetFileAttributes(w.env, "C:\\DATA\\NONE"), -1);
  fs::permissions(host, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_EQ(win::GetFileAttributes(w.env, "C:\\DATA\\PAGE.HTM"), win::faArchive | win::faReadOnly);
}

TEST(FileTestsTest, FileAgeIsThePackedModificationTime) {
  ScopedTimeZone utc("UTC");
  TestWorld w;
  fs::path host = w.WriteFile("C:\\A.TXT", "a");
  struct timespec times[2] = {{0, UTIME_OMIT}, {867'000'000, 0}};  // 1997-06-22 17:20:00 UTC
  ASSERT_EQ(::utimensat(AT_FDCWD, host.c_str(), times, 0), 0);
  EXPECT_EQ(win::FileAge(w.env, "C:\\A.TXT"), win::PackDosDateTime(867'000'000));
  EXPECT_EQ(win::FileAge(w.env, "C:\\A.TXT") >> 16, (17 << 9) | (6 << 5) | 22);
}

// The same answers whether the folder listings of a command are kept (the
// calls then go through the listed folders) or not.
TEST(FileOpsTest, DosErrorCodes) {
  for (bool kept : {false, true}) {
    SCOPED_TRACE(kept ? "listings kept" : "no listings");
    TestWorld w;
    w.WriteFile("C:\\D\\A.TXT", "a");
    w.WriteFile("C:\\D\\B.TXT", "b");
    std::optional<win::Env::ListingScope> listings;
    if (kept) listings.emplace(w.env);
    EXPECT_EQ(win::CreateDir(w.env, "C:\\D"), win::kAlreadyExists);
    EXPECT_EQ(win::CreateDir(w.env, "C:\\NO\\NEW"), win::kPathNotFound);
    EXPECT_EQ(win::CreateDir(w.env, "C:\\D\\NEW"), 0);
    EXPECT_TRUE(win::DirectoryExists(w.env, "C:\\D\\NEW"));
    EXPECT_EQ(win::RemoveDir(w.env, "C:\\D"), win::kDirNotEmpty);
    EXPECT_EQ(win::RemoveDir(w.env, "C:\\D\\new"), 0);
    EXPECT_EQ(win::RemoveDir(w.env, "C:\\D\\NEW"), win::kPathNotFound);
    EXPECT_EQ(win::RenameFile(w.env, "C:\\D\\A.TXT", "C:\\D\\B.TXT"), win::kAlreadyExists);
    EXPECT_EQ(win::RenameFile(w.env, "C:\\D\\NONE", "C:\\D\\C.TXT"), win::kFileNotFound);
    EXPECT_EQ(win::RenameFile(w.env, "C:\\D\\A.TXT", "C:\\D\\c.Txt"), 0);
    EXPECT_EQ(win::RenameFile(w.env, "C:\\D\\c.txt", "C:\\D\\C.TXT"), 0);  // a new spelling
    EXPECT_TRUE(fs::exists(w.prefix() / "drive_c" / "D" / "C.TXT"));
    EXPECT_FALSE(fs::exists(w.prefix() / "drive_c" / "D" / "c.Txt"));
    EXPECT_EQ(w.ReadFile("C:\\D\\C.TXT"), "a");
    EXPECT_EQ(win::ReplaceFile(w.env, "C:\\D\\C.TXT", "C:\\D\\B.TXT"), 0);
    EXPECT_EQ(w.ReadFile("C:\\D\\B.TXT"), "a");
    EXPECT_FALSE(w.Exists("C:\\D\\C.TXT"));
    w.WriteFile("C:\\D\\C.TXT", "c");
    ASSERT_EQ(win::SetFileAttributes(w.env, "C:\\D\\B.TXT", win::faReadOnly), 0);
    EXPECT_EQ(win::ReplaceFile(w.env, "C:\\D\\C.TXT", "C:\\D\\B.TXT"), win::kAccessDenied);
    EXPECT_EQ(w.ReadFile("C:\\D\\B.TXT"), "a");  // a read-only file stays, even as root
    EXPECT_TRUE(w.Exists("C:\\D\\C.TXT"));
    ASSERT_EQ(win::DeleteFile(w.env, "C:\\D\\C.TXT"), 0);
    EXPECT_EQ(win::DeleteFile(w.env, "C:\\D\\NONE"), win::kFileNotFound);
    EXPECT_EQ(win::DeleteFile(w.env, "C:\\NO\\NONE"), win::kPathNotFound);
    EXPECT_EQ(win::DeleteFile(w.env, "C:\\D"), win::kAccessDenied);
    ASSERT_EQ(win::SetFileAttributes(w.env, "C:\\D\\B.TXT", win::faReadOnly), 0);
    EXPECT_EQ(win::DeleteFile(w.env, "C:\\D\\B.TXT"), win::kAccessDenied);  // even as root
    ASSERT_EQ(win::SetFileAttributes(w.env, "C:\\D\\B.TXT", win::faArchive), 0);
    EXPECT_EQ(win::DeleteFile(w.env, "c:\\d\\b.txt"), 0);
    EXPECT_FALSE(w.Exists("C:\\D\\B.TXT"));
  }
}

// A device, FIFO or socket is never removed, moved or replaced, with the
// folder listings kept or not; a link to one is removed as a link.
TEST(FileOpsTest, SpecialFilesAreNeitherRemovedNorMovedNorReplaced) {
  for (bool kept : {false, true}) {
    SCOPED_TRACE(kept ? "listings kept" : "no listings");
    TestWorld w;
    w.WriteFile("C:\\D\\FILE.TXT", "f");
    std::string skipped;
    const auto kinds = testing_support::SpecialKinds(w.Host("C:\\D"), &skipped);
    std::optional<win::Env::ListingScope> listings;
    if (kept) listings.emplace(w.env);
    for (testing_support::Special kind : kinds) {
      SCOPED_TRACE(testing_support::SpecialName(kind));
      const fs::path node = w.Host("C:\\D") / "NODE";
      ASSERT_TRUE(testing_support::MakeSpecial(kind, node));
      const testing_support::NodeId before = testing_support::NodeOf(node);
      EXPECT_EQ(win::DeleteFile(w.env, "C:\\D\\NODE"), win::kAccessDenied);
      EXPECT_EQ(win::RenameFile(w.env, "C:\\D\\NODE", "C:\\D\\MOVED"), win::kAccessDenied);
      EXPECT_EQ(win::RenameFile(w.env, "C:\\D\\NODE", "C:\\D\\node"), win::kAccessDenied);
      EXPECT_EQ(win::ReplaceFile(w.env, "C:\\D\\FILE.TXT", "C:\\D\\NODE"), win::kAccessDenied);
      EXPECT_EQ(win::ReplaceFile(w.env, "C:\\D\\NODE", "C:\\D\\FILE.TXT"), win::kAccessDenied);
      EXPECT_EQ(testing_support::NodeOf(node), before);
      EXPECT_EQ(w.ReadFile("C:\\D\\FILE.TXT"), "f");
      fs::create_symlink(node, w.Host("C:\\D") / "LINK");
      EXPECT_EQ(win::DeleteFile(w.env, "C:\\D\\LINK"), 0);
      EXPECT_EQ(testing_support::NodeOf(node), before);
      fs::remove(node);
    }
    if (!skipped.empty()) std::printf("not made here (mknod needs root): %s\n", skipped.c_str());
  }
}

// A file just read and closed is deleted on what its open showed while the
// folder listing shows a regular file there; without a listing, or where
// the listing shows something else, it is DeleteFile with its look first.
TEST(FileOpsTest, DeleteSeenFileTrustsTheOpenOnlyWhereTheListingAgrees) {
  TestWorld w;
  auto read_only_when_read = [&](const std::string& dos) {
    win::BinaryFile f;
    EXPECT_EQ(f.OpenRead(w.env, dos), 0) << dos;
    return f.ReadOnlyWhenOpened();
  };
  w.WriteFile("C:\\D\\A.TXT", "a");
  w.WriteFile("C:\\D\\B.TXT", "b");
  w.WriteFile("C:\\D\\C.TXT", "c");
  ASSERT_EQ(win::SetFileAttributes(w.env, "C:\\D\\B.TXT", win::faReadOnly), 0);
  {
    win::Env::ListingScope scope(w.env);
    EXPECT_FALSE(win::IsFileEntry(w.env, "C:\\D\\NONE"));  // the folder is listed
    EXPECT_FALSE(read_only_when_read("C:\\D\\A.TXT"));
    EXPECT_EQ(win::DeleteSeenFile(w.env, "C:\\D\\A.TXT", false), 0);
    EXPECT_FALSE(w.Exists("C:\\D\\A.TXT"));
    EXPECT_FALSE(win::IsFileEntry(w.env, "C:\\D\\A.TXT"));  // and the listing knows
    EXPECT_TRUE(read_only_when_read("C:\\D\\B.TXT"));
    EXPECT_EQ(win::DeleteSeenFile(w.env, "C:\\D\\B.TXT", true), win::kAccessDenied);
    EXPECT_TRUE(w.Exists("C:\\D\\B.TXT"));
    // Gone behind the listing's back: told as missing, and seen so at once.
    fs::remove(w.env.ToHost("C:\\D\\C.TXT"));
    EXPECT_EQ(win::DeleteSeenFile(w.env, "C:\\D\\C.TXT", false), win::kFileNotFound);
    EXPECT_FALSE(win::IsFileEntry(w.env, "C:\\D\\C.TXT"));
    // A folder is no regular file, whatever the caller says.
    EXPECT_EQ(win::DeleteSeenFile(w.env, "C:\\D", false), win::kAccessDenied);
  }
  // Without listings DeleteFile looks first: the read-only file stays.
  EXPECT_EQ(win::DeleteSeenFile(w.env, "C:\\D\\B.TXT", false), win::kAccessDenied);
  EXPECT_TRUE(w.Exists("C:\\D\\B.TXT"));
}

}  // namespace
