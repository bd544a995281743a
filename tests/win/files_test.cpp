// File services of the DOS world: attributes, find first/next with attribute
// masks, packed dates, existence tests and the DOS error codes of the
// create/rename/delete operations.
#include "win/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>

#include "support/test_world.h"
#include "win/errors.h"

namespace fs = std::filesystem;

namespace {

using testing_support::TestWorld;

// Runs the local-time functions in a fixed zone for the life of the object.
class ScopedTimeZone {
 public:
  // The old value is copied into a std::string before setenv runs, because the pointer from getenv
  // may not outlive a change to the environment. tzset then makes the C library take in the new
  // zone.
  explicit ScopedTimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old, had_ = true;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  // Objects may nest as long as they die in reverse order, as locals do: an inner one puts back
  // the outer one's zone, and the outer one the zone the process started with.
  ~ScopedTimeZone() {
    if (had_)
      ::setenv("TZ", old_.c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::string old_;
  // Tells a TZ that was unset from one that was set but empty; the first must be removed again,
  // not set to an empty string.
  bool had_ = false;
};

// Writes the attribute straight to the host file, past win::SetFileAttributes, so the finder is
// tested against stored text such as "0x22". The value goes in without a terminating null, and
// false means the host did not store it.
bool SetDosAttrib(const fs::path& host, const char* value) {
  return ::setxattr(host.c_str(), "user.DOSATTRIB", value, std::strlen(value), 0) == 0;
}

// Collects names in a set, so the host's listing order does not matter. Any nonzero code ends the
// loop, so a failed search and one without matches both give an empty set; tests that care about
// the code call Finder themselves.
std::set<std::string> FindAll(const win::Env& env, const std::string& pattern, int mask) {
  std::set<std::string> names;
  win::Finder f;
  win::SearchRec rec;
  for (int r = f.FindFirst(env, pattern, mask, rec); r == 0; r = f.FindNext(rec)) {
    names.insert(rec.Name);
  }
  return names;
}

// The date word holds years since 1980 from bit 9, the month from bit 5 and the day; the time word
// holds hours from bit 11, minutes from bit 5 and two-second units. Here 1997 packs as 17 and June
// as 6, although tm_mon counts from 0.
TEST(PackedDateTest, PacksLocalTimeFields) {
  ScopedTimeZone utc("UTC");
  std::tm tm{};
  tm.tm_year = 1997 - 1900;
  tm.tm_mon = 5;  // June
  tm.tm_mday = 14;
  tm.tm_hour = 13;
  tm.tm_min = 45;
  // An odd second shows the loss of precision: 31 is stored as 15, which unpacks to 30, hence t -
  // 1 below.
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
  // POSIX zone strings count westward, so "UTC-10" is ten hours ahead of UTC: 13:45 becomes 23:45,
  // still on the same day.
  EXPECT_EQ(win::PackDosDateTime(t) & 0xFFFF, (23u << 11) | (45u << 5) | 15u);
}

TEST(FileTestsTest, ExistenceSizeAgeAndAttributes) {
  TestWorld w;
  // The host name is in mixed case while the lookups below use other spellings, so each hit also
  // proves that case is ignored.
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
  // No DOS attribute is set here: taking away the host's write bits is enough for faReadOnly to
  // appear, next to the faArchive that was there before.
  fs::permissions(host, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_EQ(win::GetFileAttributes(w.env, "C:\\DATA\\PAGE.HTM"), win::faArchive | win::faReadOnly);
}

TEST(FileTestsTest, FileAgeIsThePackedModificationTime) {
  ScopedTimeZone utc("UTC");
  TestWorld w;
  fs::path host = w.WriteFile("C:\\A.TXT", "a");
  // The first entry is the access time, left alone by UTIME_OMIT; the second is the modification
  // time, the one FileAge must report.
  struct timespec times[2] = {{0, UTIME_OMIT}, {867'000'000, 0}};  // 1997-06-22 17:20:00 UTC
  ASSERT_EQ(::utimensat(AT_FDCWD, host.c_str(), times, 0), 0);
  EXPECT_EQ(win::FileAge(w.env, "C:\\A.TXT"), win::PackDosDateTime(867'000'000));
  EXPECT_EQ(win::FileAge(w.env, "C:\\A.TXT") >> 16, (17 << 9) | (6 << 5) | 22);
}

// Gives each test a fresh folder with one entry per case of the mask rules: plain files, a host
// dotfile, a hidden and a system file, a name without extension and a subfolder.
class FinderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.WriteFile("C:\\D\\plain.htm", "p");
    w.WriteFile("C:\\D\\.dotfile", "h");
    w.WriteFile("C:\\D\\HIDDEN.TXT", "h");
    w.WriteFile("C:\\D\\SYSTEM.SYS", "s");
    w.WriteFile("C:\\D\\NOEXT", "n");
    fs::create_directories(w.Host("C:\\D\\Sub.H"));
    xattr_ok = SetDosAttrib(w.Host("C:\\D\\HIDDEN.TXT"), "0x22") &&
               SetDosAttrib(w.Host("C:\\D\\SYSTEM.SYS"), "0x4");
  }
  TestWorld w;
  bool xattr_ok = false;
};

// A mask widens the search and does not filter it: plain files come back under every mask here,
// and faHidden, faSysFile and faDirectory each let in one more kind. faArchive and faReadOnly
// change nothing.
TEST_F(FinderTest, AttributeMaskSelectsEntries) {
  if (!xattr_ok) GTEST_SKIP() << "the host folder keeps no user extended attributes";
  using S = std::set<std::string>;
  struct Case {
    int mask;
    S names;
  } cases[] = {
      {0, S{"plain.htm", "NOEXT"}},
      {win::faArchive | win::faReadOnly, S{"plain.htm", "NOEXT"}},
      {win::faHidden, S{"plain.htm", "NOEXT", ".dotfile", "HIDDEN.TXT"}},
      {win::faSysFile, S{"plain.htm", "NOEXT", "SYSTEM.SYS"}},
      {win::faDirectory, S{"plain.htm", "NOEXT", "Sub.H", ".", ".."}},
      {win::faAnyFile,
       S{"plain.htm", "NOEXT", ".dotfile", "HIDDEN.TXT", "SYSTEM.SYS", "Sub.H", ".", ".."}},
  };
  for (const Case& c : cases) EXPECT_EQ(FindAll(w.env, "C:\\D\\*.*", c.mask), c.names) << c.mask;
}

TEST_F(FinderTest, RecordsCarryAttributesSizeAndDate) {
  if (!xattr_ok) GTEST_SKIP() << "the host folder keeps no user extended attributes";
  win::Finder f;
  win::SearchRec rec;
  ASSERT_EQ(f.FindFirst(w.env, "c:\\d\\hidden.txt", win::faAnyFile, rec), 0);
  EXPECT_EQ(rec.Name, "HIDDEN.TXT");
  EXPECT_EQ(rec.Attr, win::faHidden | win::faArchive);
  EXPECT_EQ(rec.Size, 1);
  EXPECT_EQ(rec.Time, static_cast<uint32_t>(win::FileAge(w.env, "C:\\D\\HIDDEN.TXT")));
  // An exact name yields a single record, after which the search is over.
  EXPECT_EQ(f.FindNext(rec), win::kNoMoreFiles);
  ASSERT_EQ(f.FindFirst(w.env, "C:\\D\\SUB.H", win::faDirectory, rec), 0);
  EXPECT_EQ(rec.Attr, win::faDirectory);
  EXPECT_EQ(rec.Size, 0);
  ASSERT_EQ(f.FindFirst(w.env, "C:\\D\\.DOTFILE", win::faHidden, rec), 0);
  // Nothing was stored for this file; the leading dot alone makes it hidden.
  EXPECT_EQ(rec.Attr, win::faHidden | win::faArchive);
  // A hidden file is not found without faHidden, even by its exact name.
  EXPECT_EQ(f.FindFirst(w.env, "C:\\D\\HIDDEN.TXT", 0, rec), win::kFileNotFound);
  EXPECT_EQ(f.FindFirst(w.env, "C:\\D\\SUB.H", 0, rec), win::kFileNotFound);
}

TEST_F(FinderTest, WildcardsAndErrors) {
  using S = std::set<std::string>;
  // Patterns ignore case, but the names returned keep the host's spelling.
  EXPECT_EQ(FindAll(w.env, "C:\\D\\*.HTM", 0), S{"plain.htm"});
  EXPECT_EQ(FindAll(w.env, "C:\\D\\PL?IN.*", 0), S{"plain.htm"});
  EXPECT_EQ(FindAll(w.env, "C:\\D\\*", 0), (S{"plain.htm", "NOEXT"}));
  EXPECT_EQ(FindAll(w.env, "C:\\D\\N*", 0), S{"NOEXT"});
  // At a drive root there is no "." or "..".
  EXPECT_EQ(FindAll(w.env, "C:\\*.*", win::faDirectory).count(".."), 0u);
  win::Finder f;
  win::SearchRec rec;
  // An existing folder with no match gives kFileNotFound. A missing folder, a file used as a
  // folder and an unknown drive all give kPathNotFound.
  EXPECT_EQ(f.FindFirst(w.env, "C:\\D\\*.GIF", win::faAnyFile, rec), win::kFileNotFound);
  EXPECT_EQ(f.FindFirst(w.env, "C:\\D\\NONE.TXT", win::faAnyFile, rec), win::kFileNotFound);
  EXPECT_EQ(f.FindFirst(w.env, "C:\\NOFOLDER\\*.*", win::faAnyFile, rec), win::kPathNotFound);
  EXPECT_EQ(f.FindFirst(w.env, "C:\\D\\plain.htm\\*.*", win::faAnyFile, rec), win::kPathNotFound);
  EXPECT_EQ(f.FindFirst(w.env, "Q:\\*.*", win::faAnyFile, rec), win::kPathNotFound);
  // FindNext after a failed FindFirst reports the end of the search and does not resume an earlier
  // one.
  EXPECT_EQ(f.FindNext(rec), win::kNoMoreFiles);
}

// The steps share one folder and build on each other, so their order matters: A.TXT becomes C.TXT,
// then replaces B.TXT, and B.TXT is later protected, released and deleted.
TEST(FileOpsTest, DosErrorCodes) {
  TestWorld w;
  w.WriteFile("C:\\D\\A.TXT", "a");
  w.WriteFile("C:\\D\\B.TXT", "b");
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
  // Ignoring case, the target already exists, but it is the source itself, so this must not end in
  // kAlreadyExists as the rename onto B.TXT did.
  EXPECT_EQ(win::RenameFile(w.env, "C:\\D\\c.txt", "C:\\D\\C.TXT"), 0);  // a new spelling
  // Looked up by host path, since a DOS path would match either spelling.
  EXPECT_TRUE(fs::exists(w.prefix() / "drive_c" / "D" / "C.TXT"));
  EXPECT_FALSE(fs::exists(w.prefix() / "drive_c" / "D" / "c.Txt"));
  EXPECT_EQ(w.ReadFile("C:\\D\\C.TXT"), "a");
  // Unlike RenameFile, ReplaceFile overwrites an existing target, unless that target is read-only,
  // as tested below.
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
  // Setting attributes replaces the whole set, so faArchive alone clears faReadOnly and the delete
  // can go through.
  ASSERT_EQ(win::SetFileAttributes(w.env, "C:\\D\\B.TXT", win::faArchive), 0);
  EXPECT_EQ(win::DeleteFile(w.env, "c:\\d\\b.txt"), 0);
  EXPECT_FALSE(w.Exists("C:\\D\\B.TXT"));
}

TEST(FileOpsTest, SetFileAttributesStoresDosAttrib) {
  TestWorld w;
  w.WriteFile("C:\\F.TXT", "f");
  ASSERT_EQ(win::SetFileAttributes(w.env, "C:\\F.TXT", win::faHidden | win::faArchive), 0);
  // getxattr adds no terminator; the zeroed buffer and the size less one keep the text a valid C
  // string for EXPECT_STREQ.
  char buf[32] = {};
  if (::getxattr(w.Host("C:\\F.TXT").c_str(), "user.DOSATTRIB", buf, sizeof buf - 1) < 0) {
    GTEST_SKIP() << "the host folder keeps no user extended attributes";
  }
  EXPECT_STREQ(buf, "0x22");
  EXPECT_EQ(win::GetFileAttributes(w.env, "C:\\F.TXT"), win::faHidden | win::faArchive);
  EXPECT_EQ(win::SetFileAttributes(w.env, "C:\\NONE.TXT", 0), win::kFileNotFound);
}

TEST(BinaryFileTest, BlockReadsAndWrites) {
  TestWorld w;
  win::BinaryFile out;
  ASSERT_EQ(out.Create(w.env, "C:\\B.DAT"), 0);
  // The null byte in the middle proves that lengths are counted and not taken from the end of a
  // string.
  EXPECT_EQ(out.Write("abc\0def", 7), 7);
  out.Close();
  win::BinaryFile in;
  ASSERT_EQ(in.OpenRead(w.env, "c:\\b.dat"), 0);
  EXPECT_EQ(in.Size(), 7);
  char buf[16];
  // A short read returns the bytes there were; at the end of the file the next read gives 0, not
  // the -1 of an error.
  EXPECT_EQ(in.Read(buf, 16), 7);
  EXPECT_EQ(std::string(buf, 7), std::string("abc\0def", 7));
  EXPECT_EQ(in.Read(buf, 16), 0);
  // Offset 4 is just past the null byte, so the next two bytes are "de".
  ASSERT_TRUE(in.Seek(4));
  EXPECT_EQ(in.Read(buf, 2), 2);
  EXPECT_EQ(std::string(buf, 2), "de");
  EXPECT_EQ(in.Write("x", 1), -1);
  EXPECT_EQ(in.OpenRead(w.env, "C:\\NONE"), win::kFileNotFound);
  EXPECT_EQ(in.OpenRead(w.env, "C:\\NO\\NONE"), win::kPathNotFound);
  EXPECT_EQ(in.OpenRead(w.env, "C:\\WINDOWS"), win::kAccessDenied);
}

TEST(BinaryFileTest, WriteToFullDeviceFails) {
  TestWorld w;
  // On Linux /dev/full opens normally but fails every write with a no-space error, which stands in
  // for a full disk. The failure must show in Write itself, not only at Close.
  fs::create_symlink("/dev/full", w.Host("C:\\FULL.DAT"));
  win::BinaryFile out;
  ASSERT_EQ(out.OpenReadWrite(w.env, "C:\\FULL.DAT"), 0);
  EXPECT_EQ(out.Write("abc", 3), -1);
  EXPECT_EQ(out.LastError(), win::kDiskFull);
}

}  // namespace
