// Find first/next with attribute masks and wildcards.
#include "win/files/finder.h"

#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <cstring>
#include <filesystem>
#include <set>

#include "support/test_world.h"
#include "win/files/errors.h"
#include "win/files/file_ops.h"

namespace fs = std::filesystem;

namespace {

using testing_support::TestWorld;

// The value is stored as text without its final null. False means the host refused it, for
// instance because its file system has no user attributes.
bool SetDosAttrib(const fs::path& host, const char* value) {
  return ::setxattr(host.c_str(), "user.DOSATTRIB", value, std::strlen(value), 0) == 0;
}

// Gathers the names in a set, so the order in which the folder gives them does not matter. The
// loop ends on any nonzero result, so a failed first search and a finished one look alike here.
// Error codes must be checked on FindFirst itself.
std::set<std::string> FindAll(const win::Env& env, const std::string& pattern, int mask) {
  std::set<std::string> names;
  win::Finder f;
  win::SearchRec rec;
  for (int r = f.FindFirst(env, pattern, mask, rec); r == 0; r = f.FindNext(rec)) {
    names.insert(rec.Name);
  }
  return names;
}

class FinderTest : public ::testing::Test {
 protected:
  // Each file holds one byte, which the size check relies on. The file .dotfile gets no stored
  // attribute, so its leading dot alone must make it hidden.
  void SetUp() override {
    w.WriteFile("C:\\D\\plain.htm", "p");
    w.WriteFile("C:\\D\\.dotfile", "h");
    w.WriteFile("C:\\D\\HIDDEN.TXT", "h");
    w.WriteFile("C:\\D\\SYSTEM.SYS", "s");
    w.WriteFile("C:\\D\\NOEXT", "n");
    fs::create_directories(w.Host("C:\\D\\Sub.H"));
    // Both writes must succeed, or the tests that depend on stored attributes are skipped rather
    // than failed.
    xattr_ok = SetDosAttrib(w.Host("C:\\D\\HIDDEN.TXT"), "0x22") &&
               SetDosAttrib(w.Host("C:\\D\\SYSTEM.SYS"), "0x4");
  }
  TestWorld w;
  bool xattr_ok = false;
};

// The mask adds kinds of entries to the plain files and does not filter those out: faDirectory
// still returns plain.htm. Archive and read-only bits add nothing.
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
  // The pattern is in small letters, but the record must carry the name as it is spelled on disk.
  ASSERT_EQ(f.FindFirst(w.env, "c:\\d\\hidden.txt", win::faAnyFile, rec), 0);
  EXPECT_EQ(rec.Name, "HIDDEN.TXT");
  // The stored 0x22 is 0x20 (archive) plus 0x02 (hidden).
  EXPECT_EQ(rec.Attr, win::faHidden | win::faArchive);
  EXPECT_EQ(rec.Size, 1);
  EXPECT_EQ(rec.Time, static_cast<uint32_t>(win::FileAge(w.env, "C:\\D\\HIDDEN.TXT")));
  // An exact name has one match, so the next step already ends the search.
  EXPECT_EQ(f.FindNext(rec), win::kNoMoreFiles);
  ASSERT_EQ(f.FindFirst(w.env, "C:\\D\\SUB.H", win::faDirectory, rec), 0);
  EXPECT_EQ(rec.Attr, win::faDirectory);
  EXPECT_EQ(rec.Size, 0);
  ASSERT_EQ(f.FindFirst(w.env, "C:\\D\\.DOTFILE", win::faHidden, rec), 0);
  EXPECT_EQ(rec.Attr, win::faHidden | win::faArchive);
  // A hidden file is not found without faHidden, even by its exact name.
  EXPECT_EQ(f.FindFirst(w.env, "C:\\D\\HIDDEN.TXT", 0, rec), win::kFileNotFound);
  EXPECT_EQ(f.FindFirst(w.env, "C:\\D\\SUB.H", 0, rec), win::kFileNotFound);
}

TEST_F(FinderTest, WildcardsAndErrors) {
  using S = std::set<std::string>;
  EXPECT_EQ(FindAll(w.env, "C:\\D\\*.HTM", 0), S{"plain.htm"});
  EXPECT_EQ(FindAll(w.env, "C:\\D\\PL?IN.*", 0), S{"plain.htm"});
  // The outer parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(FindAll(w.env, "C:\\D\\*", 0), (S{"plain.htm", "NOEXT"}));
  EXPECT_EQ(FindAll(w.env, "C:\\D\\N*", 0), S{"NOEXT"});
  // At a drive root there is no "." or "..".
  EXPECT_EQ(FindAll(w.env, "C:\\*.*", win::faDirectory).count(".."), 0u);
  win::Finder f;
  win::SearchRec rec;
  EXPECT_EQ(f.FindFirst(w.env, "C:\\D\\*.GIF", win::faAnyFile, rec), win::kFileNotFound);
  EXPECT_EQ(f.FindFirst(w.env, "C:\\D\\NONE.TXT", win::faAnyFile, rec), win::kFileNotFound);
  // A missing folder, a file used as a folder and an unknown drive all give kPathNotFound.
  // kFileNotFound means the folder exists but nothing in it matches.
  EXPECT_EQ(f.FindFirst(w.env, "C:\\NOFOLDER\\*.*", win::faAnyFile, rec), win::kPathNotFound);
  EXPECT_EQ(f.FindFirst(w.env, "C:\\D\\plain.htm\\*.*", win::faAnyFile, rec), win::kPathNotFound);
  EXPECT_EQ(f.FindFirst(w.env, "Q:\\*.*", win::faAnyFile, rec), win::kPathNotFound);
  EXPECT_EQ(f.FindNext(rec), win::kNoMoreFiles);
}

}  // namespace
