// The walk down a drive's folders: what a folder's listing gives, which names
// lead where, and that each folder is entered once wherever its links lead.
#include "win/files/folder_walk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/test_world.h"
#include "win/files/file_attributes.h"

namespace fs = std::filesystem;

namespace {

using testing_support::TempDir;
using win::FolderWalk;

// The entry of parent named name (the walk's own names are made this way).
const FolderWalk::Entry& EntryOf(const FolderWalk::Folder& parent, const std::string& name) {
  // The result refers into parent.entries, so the parent folder must stay alive and unchanged
  // while it is used.
  for (const FolderWalk::Entry& e : parent.entries) {
    if (e.name == name) return e;
  }
  // ADD_FAILURE records the failure but does not leave the function, so something must still be
  // returned. Being static, this empty entry outlives the call.
  static const FolderWalk::Entry none;
  ADD_FAILURE() << name << " is not listed";
  return none;
}

// Keeps the listing's own order, since the order is what the caller checks.
std::vector<std::string> Names(const FolderWalk::Folder& folder) {
  std::vector<std::string> names;
  for (const FolderWalk::Entry& e : folder.entries) names.push_back(e.name);
  return names;
}

// Builds a drive whose links form loops: BACK leads up to A, OUT and OUT2 share one target outside
// the drive, and HOME leads from there back to A. A walk that told folders apart by their DOS
// paths would enter A again under each new path.
TEST(FolderWalkTest, EachFolderOnceWhereverItsLinksLead) {
  testing_support::TestWorld w;
  TempDir outside;
  fs::create_directories(w.Host("C:\\A\\B"));
  fs::create_directories(outside.path() / "IN");
  // A relative target is resolved from the folder that holds the link, so ".." in B is A.
  fs::create_directory_symlink("..", w.Host("C:\\A\\B\\BACK"));
  fs::create_directory_symlink(outside.path(), w.Host("C:\\OUT"));
  fs::create_directory_symlink(outside.path(), w.Host("C:\\OUT2"));
  fs::create_directory_symlink(w.Host("C:\\A"), outside.path() / "IN" / "HOME");
  fs::create_symlink("NOWHERE", w.Host("C:\\DANGLING"));
  std::ofstream(w.Host("C:\\A\\FILE.TXT"));
  FolderWalk walk(w.env, 'C');
  FolderWalk::Folder root, a, b, back, out, in, out2, home, file, dangling;
  ASSERT_TRUE(walk.EnterRoot(root));
  // Enter takes the parent, its entry, the name to look up, the DOS path, the attributes to skip
  // and the folder to fill. Zero skips nothing.
  ASSERT_TRUE(walk.Enter(root, EntryOf(root, "A"), "A", "C:\\A\\", 0, a));
  ASSERT_TRUE(walk.Enter(a, EntryOf(a, "B"), "B", "C:\\A\\B\\", 0, b));
  EXPECT_FALSE(walk.Enter(b, EntryOf(b, "BACK"), "BACK", "C:\\A\\B\\BACK\\", 0, back));  // C:\A
  // Out of the drive: followed, and each folder there once too.
  ASSERT_TRUE(walk.Enter(root, EntryOf(root, "OUT"), "OUT", "C:\\OUT\\", 0, out));
  ASSERT_TRUE(walk.Enter(out, EntryOf(out, "IN"), "IN", "C:\\OUT\\IN\\", 0, in));
  // OUT2 is a different name for the folder already entered as OUT, so it is refused although its
  // own path is new.
  EXPECT_FALSE(walk.Enter(root, EntryOf(root, "OUT2"), "OUT2", "C:\\OUT2\\", 0, out2));
  // A was entered directly from the root, and coming back to it from outside the drive must count
  // as the same folder.
  EXPECT_FALSE(walk.Enter(in, EntryOf(in, "HOME"), "HOME", "C:\\OUT\\IN\\HOME\\", 0, home));
  EXPECT_FALSE(walk.Enter(a, EntryOf(a, "FILE.TXT"), "FILE.TXT", "C:\\A\\FILE.TXT\\", 0, file));
  EXPECT_FALSE(
      walk.Enter(root, EntryOf(root, "DANGLING"), "DANGLING", "C:\\DANGLING\\", 0, dangling));
  // A fresh walk (another drive's, or the next search) starts empty.
  FolderWalk again(w.env, 'C');
  // A is entered again here, which shows that the record of entered folders belongs to one walk
  // and is not shared.
  FolderWalk::Folder again_root, again_a;
  ASSERT_TRUE(again.EnterRoot(again_root));
  EXPECT_TRUE(again.Enter(again_root, EntryOf(again_root, "A"), "A", "C:\\A\\", 0, again_a));
  FolderWalk missing(w.env, 'Q');
  EXPECT_FALSE(missing.EnterRoot(again_root));
}

TEST(FolderWalkTest, ListsInCaseBlindOrderWithTheListingsKinds) {
  testing_support::TestWorld w;
  for (const char* name : {"b", "C", "a", "_x", "~z"})
    fs::create_directories(w.Host("C:\\T\\") / name);
  std::ofstream(w.Host("C:\\T\\") / "Bb.txt");
  fs::create_directory_symlink("a", w.Host("C:\\T\\") / "LINK");
  FolderWalk walk(w.env, 'C');
  FolderWalk::Folder root, t;
  ASSERT_TRUE(walk.EnterRoot(root));
  ASSERT_TRUE(walk.Enter(root, EntryOf(root, "T"), "T", "C:\\T\\", 0, t));
  // In ASCII "_" is 0x5F, after "Z" (0x5A) but before "a" (0x61). Its place after LINK therefore
  // needs names compared in capitals; folding to small letters would put it first.
  EXPECT_EQ(Names(t), (std::vector<std::string>{"a", "b", "Bb.txt", "C", "LINK", "_x", "~z"}));
  EXPECT_EQ(EntryOf(t, "a").kind, FolderWalk::Entry::kFolder);
  EXPECT_EQ(EntryOf(t, "Bb.txt").kind, FolderWalk::Entry::kOther);
  // The listing does not say what a link leads to, even when the target is a folder, so that is
  // left for Enter to find out.
  EXPECT_EQ(EntryOf(t, "LINK").kind, FolderWalk::Entry::kUnknown);
  EXPECT_EQ(t.host, w.Host("C:\\T").native());
}

// A name the search made from an entry (cut to 40 characters) is found as a
// DOS path's component is: exactly, else without case; trailing dots and
// blanks are dropped, and a name holding a separator is a path.
TEST(FolderWalkTest, NamesAreFoundAsDosPathsFindThem) {
  testing_support::TestWorld w;
  const std::string long_name(41, 'L');
  // The folders come in pairs that differ only by what the lookup drops or ignores: 41 capitals
  // beside 40 small letters, and "DOT." beside "DOT".
  for (const std::string& name : {long_name, std::string(40, 'l'), std::string("DOT."),
                                  std::string("DOT"), std::string("X")}) {
    fs::create_directories(w.Host("C:\\") / name);
  }
  std::ofstream(w.Host("C:\\X") / "marker");
  FolderWalk walk(w.env, 'C');
  FolderWalk::Folder root, sub;
  ASSERT_TRUE(walk.EnterRoot(root));
  const std::string cut(40, 'L');
  // The entry passed is the one with 41 letters, but the name is cut to 40. No folder has exactly
  // that name, so the case-blind match finds the 40 small letters, and that folder is entered.
  ASSERT_TRUE(walk.Enter(root, EntryOf(root, long_name), cut, "C:\\" + cut + "\\", 0, sub));
  EXPECT_EQ(sub.host, w.Host("C:\\").native() + "/" + std::string(40, 'l'));
  // The trailing dot is dropped before the lookup, so DOT is entered even though the entry passed
  // is "DOT." itself.
  ASSERT_TRUE(walk.Enter(root, EntryOf(root, "DOT."), "DOT.", "C:\\DOT.\\", 0, sub));
  EXPECT_EQ(sub.host, w.Host("C:\\").native() + "/DOT");
  FolderWalk::Folder other;
  // The entry X exists, but the name decides, and nothing is called Y.
  EXPECT_FALSE(walk.Enter(root, EntryOf(root, "X"), "Y", "C:\\Y\\", 0, other)) << "no such name";
}

TEST(FolderWalkTest, FoldersWithSkippedAttributesAreNotEntered) {
  testing_support::TestWorld w;
  fs::create_directories(w.Host("C:\\HIDDEN"));
  fs::create_directories(w.Host("C:\\PLAIN"));
  ASSERT_EQ(win::SetFileAttributes(w.env, "C:\\HIDDEN", win::faDirectory | win::faHidden), 0);
  // Reads the attribute back, because a host that does not keep it would make the refusal below
  // fail for the wrong reason.
  if ((win::GetFileAttributes(w.env, "C:\\HIDDEN") & win::faHidden) == 0) {
    GTEST_SKIP() << "the host keeps no DOS attributes here";
  }
  FolderWalk walk(w.env, 'C');
  FolderWalk::Folder root, sub;
  ASSERT_TRUE(walk.EnterRoot(root));
  // One matching bit is enough to skip a folder: HIDDEN has the hidden bit but was not given the
  // system bit.
  const int skip = win::faHidden | win::faSysFile;
  EXPECT_FALSE(walk.Enter(root, EntryOf(root, "HIDDEN"), "HIDDEN", "C:\\HIDDEN\\", skip, sub));
  EXPECT_TRUE(walk.Enter(root, EntryOf(root, "PLAIN"), "PLAIN", "C:\\PLAIN\\", skip, sub));
  // The same walk refused this folder two steps earlier. A refusal for attributes must not mark
  // the folder as entered, or this call would fail.
  EXPECT_TRUE(walk.Enter(root, EntryOf(root, "HIDDEN"), "HIDDEN", "C:\\HIDDEN\\", 0, sub))
      << "entered where its attributes are not asked about";
}

}  // namespace
