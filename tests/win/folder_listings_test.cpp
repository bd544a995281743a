// Lookups through the folder listings kept during a command answer what the
// file system answers, however the environment changes the folders meanwhile;
// what other programs change is seen at the next command, or as soon as an
// open finds a listed file gone.
#include "win/paths/folder_listings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/test_world.h"
#include "win/files/atomic_file.h"
#include "win/files/binary_file.h"
#include "win/files/errors.h"
#include "win/files/file_attributes.h"
#include "win/files/file_ops.h"
#include "win/files/text_file.h"
#include "win/paths/env.h"

namespace fs = std::filesystem;

namespace {

using testing_support::TestWorld;

void Touch(const fs::path& host) { std::ofstream(host) << "x"; }

// What the environment says of a DOS path.
struct Answer {
  std::string host;
  bool file = false;
  bool folder = false;
  int64_t age = -1;
  int open_result = -1;  // of opening it for reading
  bool operator==(const Answer&) const = default;
};

Answer Ask(const win::Env& env, const std::string& dos) {
  win::BinaryFile f;
  return {env.ToHost(dos).string(), win::IsFileEntry(env, dos), win::DirectoryExists(env, dos),
          win::FileAge(env, dos), f.OpenRead(env, dos)};
}

std::ostream& operator<<(std::ostream& os, const Answer& a) {
  return os << a.host << " file " << a.file << " folder " << a.folder << " age " << a.age
            << " open " << a.open_result;
}

// Random creates, pages and whole files written, renames, deletes, new and removed folders
// through the environment, in names that differ only in case; after each, every name in
// every spelling is looked up with the listings and without them (a second
// environment on the same prefix).
TEST(FolderListingsTest, LookupsStayExactThroughTheEnvironmentsOwnChanges) {
  TestWorld w;
  win::Env plain(w.prefix());
  for (int i = 0; i < 40; ++i) w.WriteFile("C:\\CACHE\\M" + std::to_string(1000 + i) + ".HTM", "x");
  // Two spellings of one name, as another system may leave them.
  Touch(w.Host("C:\\CACHE\\") / "Page.htm");
  Touch(w.Host("C:\\CACHE\\") / "PAGE.HTM");
  const std::vector<std::string> names = {"page.htm", "PAGE.HTM", "Page.htm",  "sub",      "SUB",
                                          "a.txt",    "A.TXT",    "M1000.HTM", "m1001.htm"};
  const std::vector<std::string> dirs = {"C:\\CACHE\\", "C:\\CACHE\\SUB\\", "C:\\CACHE\\SUB\\sub\\",
                                         "C:\\"};
  auto any = [&](std::mt19937& rng, const std::vector<std::string>& v) {
    return v[rng() % v.size()];
  };
  std::mt19937 rng(5);
  win::Env::ListingScope listings(w.env);
  for (int step = 0; step < 400; ++step) {
    const std::string a = any(rng, dirs) + any(rng, names);
    const std::string b = any(rng, dirs) + any(rng, names);
    std::string op;
    switch (rng() % 8) {
      case 0: {
        win::BinaryFile f;
        op = "create " + a;
        if (f.Create(w.env, a) == 0) f.Close();
        break;
      }
      case 7: {
        win::AtomicFile f;
        op = "write whole " + a;
        if (f.Create(w.env, a) == 0 && f.Write("whole") == 0) (void)f.Commit();
        break;
      }
      case 6: {
        win::TextFile f;
        op = "write the page " + a;
        if (f.Rewrite(w.env, a) == 0) {
          f.Write("<HTML>");
          f.Close();
        }
        break;
      }
      case 1:
        op = "delete " + a;
        (void)win::DeleteFile(w.env, a);
        break;
      case 2:
        op = "rename " + a + " to " + b;
        (void)win::RenameFile(w.env, a, b);
        break;
      case 3:
        op = "replace " + b + " by " + a;
        (void)win::ReplaceFile(w.env, a, b);
        break;
      case 4:
        op = "mkdir " + a;
        (void)win::CreateDir(w.env, a);
        break;
      default:
        op = "rmdir " + a;
        (void)win::RemoveDir(w.env, a);
        break;
    }
    for (const std::string& dir : dirs) {
      for (const std::string& name : names) {
        ASSERT_EQ(Ask(w.env, dir + name), Ask(plain, dir + name))
            << "after step " << step << ": " << op << ", asking " << dir + name;
      }
    }
  }
}

// The folders of a path are resolved once while nothing changes them; a
// folder the environment makes, removes or makes again in another spelling
// is resolved again, whatever was asked before.
TEST(FolderListingsTest, FoldersOfAPathFollowTheEnvironmentsOwnChanges) {
  TestWorld w;
  w.WriteFile("C:\\CACHE\\A.TXT", "a");
  const fs::path cache = w.Host("C:\\CACHE\\");
  win::Env::ListingScope listings(w.env);
  const std::string asked = "C:\\CACHE\\SUB\\DEEP\\B.TXT";
  EXPECT_EQ(w.env.ToHost(asked), cache / "SUB" / "DEEP" / "B.TXT");  // missing: as spelled
  ASSERT_EQ(win::CreateDir(w.env, "C:\\CACHE\\sub"), 0);
  EXPECT_EQ(w.env.ToHost(asked), cache / "sub" / "DEEP" / "B.TXT");
  ASSERT_EQ(win::CreateDir(w.env, "C:\\CACHE\\SUB\\deep"), 0);
  EXPECT_EQ(w.env.ToHost(asked), cache / "sub" / "deep" / "B.TXT");
  ASSERT_EQ(win::RemoveDir(w.env, "C:\\CACHE\\SUB\\DEEP"), 0);
  ASSERT_EQ(win::CreateDir(w.env, "C:\\CACHE\\SUB\\Deep"), 0);
  EXPECT_EQ(w.env.ToHost(asked), cache / "sub" / "Deep" / "B.TXT");
  ASSERT_EQ(win::RemoveDir(w.env, "C:\\CACHE\\SUB\\DEEP"), 0);
  ASSERT_EQ(win::RemoveDir(w.env, "C:\\CACHE\\SUB"), 0);
  ASSERT_EQ(win::RenameFile(w.env, "C:\\CACHE\\A.TXT", "C:\\CACHE\\Sub"), 0);
  EXPECT_EQ(w.env.ToHost("C:\\CACHE\\SUB"), cache / "Sub");
}

// Of two spellings of one name, whichever the listing holds first, the one
// deleted is gone and the name finds the other.
TEST(FolderListingsTest, ADeletedSpellingLeavesTheOther) {
  const std::pair<std::string, std::string> cases[] = {{"Page.htm", "PAGE.HTM"},
                                                       {"PAGE.HTM", "Page.htm"}};
  for (const auto& [gone, stays] : cases) {
    TestWorld w;
    w.WriteFile("C:\\CACHE\\A.TXT", "a");
    const fs::path cache = w.Host("C:\\CACHE\\");
    Touch(cache / gone);
    Touch(cache / stays);
    win::Env::ListingScope listings(w.env);
    EXPECT_FALSE(win::IsFileEntry(w.env, "C:\\CACHE\\NONE.HTM"));  // the folder is read
    ASSERT_EQ(win::DeleteFile(w.env, "C:\\CACHE\\" + gone), 0);
    EXPECT_EQ(w.env.ToHost("C:\\CACHE\\" + gone), cache / stays);
    EXPECT_EQ(w.env.ToHost("C:\\CACHE\\page.HTM"), cache / stays);
  }
}

TEST(FolderListingsTest, ChangesByOthersAreSeenAtTheNextCommand) {
  TestWorld w;
  w.WriteFile("C:\\CACHE\\M0000001.HTM", "x");
  const fs::path cache = w.Host("C:\\CACHE\\");
  {
    win::Env::ListingScope listings(w.env);
    EXPECT_FALSE(win::IsFileEntry(w.env, "C:\\CACHE\\M0000002.HTM"));  // the folder is read
    Touch(cache / "M0000002.HTM");
    EXPECT_FALSE(win::IsFileEntry(w.env, "C:\\CACHE\\M0000002.HTM")) << "listed, not asked again";
  }
  EXPECT_TRUE(win::IsFileEntry(w.env, "C:\\CACHE\\M0000002.HTM"));
  win::Env::ListingScope next_command(w.env);
  EXPECT_TRUE(win::IsFileEntry(w.env, "c:\\cache\\m0000002.htm"));
}

TEST(FolderListingsTest, AListedFileFoundGoneIsGoneForTheRestOfTheCommand) {
  TestWorld w;
  w.WriteFile("C:\\SAVE.H\\PAGE.HTM", "x");
  win::Env::ListingScope listings(w.env);
  EXPECT_FALSE(win::IsFileEntry(w.env, "C:\\SAVE.H\\OTHER.HTM"));  // the folder is read
  EXPECT_TRUE(win::IsFileEntry(w.env, "C:\\SAVE.H\\page.htm"));
  fs::remove(w.Host("C:\\SAVE.H\\PAGE.HTM"));  // by another program
  win::BinaryFile f;
  EXPECT_EQ(f.OpenRead(w.env, "C:\\SAVE.H\\PAGE.HTM"), win::kFileNotFound);
  EXPECT_FALSE(win::IsFileEntry(w.env, "C:\\SAVE.H\\PAGE.HTM"));
  EXPECT_EQ(win::FileAge(w.env, "C:\\SAVE.H\\PAGE.HTM"), -1);
}

}  // namespace
