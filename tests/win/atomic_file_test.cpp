// Files written whole or not at all: a temporary beside the target, created
// exclusively, renamed over it when complete.
#include "win/files/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "support/device_nodes.h"
#include "support/host_limits.h"
#include "support/test_world.h"
#include "win/files/errors.h"

namespace fs = std::filesystem;

namespace {

using testing_support::TempDir;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Spit(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// Dot files are listed too, which is what lets the tests see a leftover temporary.
std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

TEST(AtomicFileTest, TheTargetChangesOnlyAtCommit) {
  TempDir d;
  const fs::path target = d.path() / "page.htm";
  // The mode set next, 0640, differs from both 0600 and the 0644 that a common umask gives, so the
  // check after Commit shows that the mode was carried over and is not just a default.
  Spit(target, "old");
  ::chmod(target.c_str(), 0640);
  win::AtomicFile f;
  ASSERT_EQ(f.Create(target), 0);
  ASSERT_EQ(f.Write("new content"), 0);
  // Until Commit the new bytes lie only in the temporary: the target still reads "old", and the
  // folder holds both names.
  EXPECT_EQ(Slurp(target), "old");
  EXPECT_EQ(Names(d.path()), (std::set<std::string>{"page.htm", f.TempName()}));
  EXPECT_EQ(f.TempName()[0], '.');  // hidden from DOS listings
  ASSERT_EQ(f.Commit(), 0);
  EXPECT_EQ(Slurp(target), "new content");
  EXPECT_EQ(Names(d.path()), std::set<std::string>{"page.htm"});
  struct stat st;
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);  // the replaced file's permissions
  ::chmod(target.c_str(), 04755);
  ASSERT_EQ(win::WriteWholeFile(target, "new content"), 0);
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0755u);  // but no set-id bit

  // Discarded, or dropped unfinished: the old file stays, no temporary.
  ASSERT_EQ(f.Create(target), 0);
  ASSERT_EQ(f.Write("lost"), 0);
  f.Discard();
  {
    // Leaving this scope runs the destructor with neither Commit nor Discard called, so the
    // destructor itself has to remove the temporary.
    win::AtomicFile unfinished;
    ASSERT_EQ(unfinished.Create(target), 0);
    ASSERT_EQ(unfinished.Write("lost too"), 0);
  }
  EXPECT_EQ(Slurp(target), "new content");
  EXPECT_EQ(Names(d.path()), std::set<std::string>{"page.htm"});
}

TEST(AtomicFileTest, RefusalsAndFailuresLeaveTheOldFile) {
  TempDir d;
  const fs::path ro = d.path() / "ro.htm";
  Spit(ro, "keep");
  // A rename needs write permission on the folder, not on the file it replaces, so this mode alone
  // would not stop a commit. Create has to refuse the read-only target itself, and allow_read_only
  // lifts that refusal.
  fs::permissions(ro, fs::perms::owner_read);
  fs::create_directory(d.path() / "folder");
  win::AtomicFile f;
  struct Case {
    fs::path target;
    int rc;
  };
  for (const Case& c : {Case{ro, win::kAccessDenied}, Case{d.path() / "folder", win::kAccessDenied},
                        Case{d.path() / "missing" / "x.htm", win::kPathNotFound}}) {
    EXPECT_EQ(f.Create(c.target), c.rc) << c.target;
    // A refused Create leaves the object closed, which is why one f can serve all the cases and
    // the successful Create after them.
    EXPECT_FALSE(f.IsOpen());
  }
  EXPECT_EQ(f.Create(ro, /*allow_read_only=*/true), 0);
  f.Discard();

  // A full disk: the write fails, and the old file is all there is.
  const fs::path page = d.path() / "page.htm";
  Spit(page, "the last good page");
  {
    // Files may grow to 4 bytes here and the text has 27, so the write cannot complete. The scope
    // ends before the next checks, which run with the limit lifted.
    testing_support::ScopedLimit full_disk(RLIMIT_FSIZE, 4);
    EXPECT_EQ(win::WriteWholeFile(page, "a page too big for the disk"), win::kDiskFull);
  }
  EXPECT_EQ(Slurp(page), "the last good page");
  EXPECT_EQ(Names(d.path()), (std::set<std::string>{"folder", "page.htm", "ro.htm"}));
}

TEST(AtomicFileTest, PlantedLinksAreReplacedNeverWrittenThrough) {
  TempDir d;
  const fs::path victim = d.path() / "victim";
  Spit(victim, "untouched");
  const fs::path target = d.path() / "page.htm";
  fs::create_symlink(victim, target);
  // Renaming over a symbolic link replaces the link itself. Opening the target for writing would
  // follow it and overwrite victim.
  ASSERT_EQ(win::WriteWholeFile(target, "page"), 0);
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(Slurp(target), "page");
  EXPECT_EQ(Slurp(victim), "untouched");
}

TEST(AtomicFileTest, DevicesFifosAndSocketsUnderTheNameAreNeverReplaced) {
  TempDir d;
  std::string skipped;
  for (testing_support::Special kind : testing_support::SpecialKinds(d.path(), &skipped)) {
    SCOPED_TRACE(testing_support::SpecialName(kind));
    const fs::path node = d.path() / "page.htm";
    ASSERT_TRUE(testing_support::MakeSpecial(kind, node));
    const testing_support::NodeId before = testing_support::NodeOf(node);
    win::AtomicFile f;
    // A rename would replace a FIFO or a device node as readily as a file, so the refusal has to
    // come from a look at the node's type. allow_read_only does not widen it.
    EXPECT_EQ(f.Create(node), win::kAccessDenied);
    EXPECT_EQ(f.Create(node, /*allow_read_only=*/true), win::kAccessDenied);
    EXPECT_EQ(win::WriteWholeFile(node, "page"), win::kAccessDenied);
    // One that takes the name while the new content is written stays too.
    fs::remove(node);
    ASSERT_EQ(f.Create(node), 0);
    ASSERT_EQ(f.Write("page"), 0);
    ASSERT_TRUE(testing_support::MakeSpecial(kind, node));
    const testing_support::NodeId planted = testing_support::NodeOf(node);
    // The name was free at Create, so only a second look at commit time can catch the node that
    // has appeared since. The failed Commit also removes its own temporary, as the folder listing
    // below shows.
    EXPECT_EQ(f.Commit(), win::kAccessDenied);
    EXPECT_EQ(testing_support::NodeOf(node), planted);
    EXPECT_EQ(Names(d.path()), std::set<std::string>{"page.htm"});  // no temporary left
    // The next kind is made under the same name, so this one has to go first.
    fs::remove(node);
    EXPECT_NE(before.type, 0u);
  }
  // Skipping comes last so that the kinds which can be made here are tested in full before the
  // rest are reported.
  if (!skipped.empty()) GTEST_SKIP() << "not made here (mknod needs root): " << skipped;
}

// A writer killed outright leaves its temporary unlocked: the next writer of
// the same file removes it. A live writer's temporary is locked and stays.
TEST(AtomicFileTest, LeftoverTemporariesGoLiveOnesStay) {
  TempDir d;
  const fs::path target = d.path() / "page.htm";
  const std::string left = ".~page.htm.99999-0123456789abcdef.tmp";
  // Spit closes the file at once, so nothing holds a lock on it: the same state a killed writer
  // leaves behind.
  Spit(d.path() / left, "left by a killed writer");
  win::AtomicFile live;
  ASSERT_EQ(live.Create(target), 0);
  // The leftover is already gone after Create, before anything is written or committed.
  EXPECT_EQ(Names(d.path()), std::set<std::string>{live.TempName()});
  win::AtomicFile next;
  ASSERT_EQ(next.Create(target), 0);
  // Both writers live in one process, so the lock must be one that a second open in the same
  // process can see. Classic fcntl record locks belong to the process and would not conflict here,
  // and the live temporary would look abandoned.
  EXPECT_EQ(Names(d.path()), (std::set<std::string>{live.TempName(), next.TempName()}));
  ASSERT_EQ(live.Write("live"), 0);
  ASSERT_EQ(live.Commit(), 0);
  ASSERT_EQ(next.Write("next"), 0);
  ASSERT_EQ(next.Commit(), 0);
  EXPECT_EQ(Slurp(target), "next");
  EXPECT_EQ(Names(d.path()), std::set<std::string>{"page.htm"});
}

TEST(AtomicFileTest, WritersAtOnceEachGetTheirOwnTemporary) {
  TempDir d;
  const fs::path target = d.path() / "page.htm";
  win::AtomicFile a, b;
  ASSERT_EQ(a.Create(target), 0);
  ASSERT_EQ(b.Create(target), 0);
  EXPECT_NE(a.TempName(), b.TempName());
  ASSERT_EQ(a.Write("from a"), 0);
  ASSERT_EQ(b.Write("from b"), 0);
  // b commits first although a was created first, so the result shows that the order of commits
  // decides, not the order of creation.
  ASSERT_EQ(b.Commit(), 0);
  ASSERT_EQ(a.Commit(), 0);
  EXPECT_EQ(Slurp(target), "from a");  // the last complete file wins

  // Without replacing: the file that is there stays.
  ASSERT_EQ(a.Create(target), 0);
  ASSERT_EQ(a.Write("newer"), 0);
  EXPECT_EQ(a.Commit(/*replace=*/false), win::kAlreadyExists);
  EXPECT_EQ(Slurp(target), "from a");
  // The refused Commit has cleaned up after itself: no Discard was called, yet a's temporary is
  // gone.
  EXPECT_EQ(Names(d.path()), std::set<std::string>{"page.htm"});
}

}  // namespace
