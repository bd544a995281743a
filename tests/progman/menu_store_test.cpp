// The stand-in's menu files: a device, FIFO or socket under the name of one
// of them is neither replaced nor removed.
#include "menu_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/device_nodes.h"
#include "support/test_world.h"

namespace fs = std::filesystem;

namespace {

using testing_support::MakeSpecial;
using testing_support::NodeOf;

TEST(MenuStoreTest, SpecialFilesUnderMenuFileNamesStay) {
  testing_support::TempDir d;
  std::string skipped;
  for (testing_support::Special kind : testing_support::SpecialKinds(d.path(), &skipped)) {
    SCOPED_TRACE(testing_support::SpecialName(kind));
    const fs::path data = d.path() / "data";
    const fs::path config = d.path() / "config";
    progman::MenuStore store({data, config});
    const progman::MenuItem item{"C:\\APP\\APP.EXE", "App", "app", d.path().string(), ""};

    // In place of the group's folder entry: the group is not made over it.
    fs::create_directories(store.DirectoryFile("G").parent_path());
    ASSERT_TRUE(MakeSpecial(kind, store.DirectoryFile("G")));
    testing_support::NodeId before = NodeOf(store.DirectoryFile("G"));
    EXPECT_FALSE(store.CreateGroup("G"));
    EXPECT_EQ(NodeOf(store.DirectoryFile("G")), before);
    fs::remove(store.DirectoryFile("G"));

    // In place of its menu file: not rewritten, and left by the group's end.
    ASSERT_TRUE(store.CreateGroup("G"));
    ASSERT_TRUE(store.AddItem("G", item));
    fs::remove(store.MenuFile("G"));
    ASSERT_TRUE(MakeSpecial(kind, store.MenuFile("G")));
    before = NodeOf(store.MenuFile("G"));
    EXPECT_FALSE(store.ReloadGroup("G"));
    EXPECT_TRUE(store.DeleteGroup("G"));
    EXPECT_FALSE(store.GroupExists("G"));
    EXPECT_TRUE(store.ItemFiles("G").empty());
    EXPECT_EQ(NodeOf(store.MenuFile("G")), before);
    fs::remove_all(data);
    fs::remove_all(config);
  }
  if (!skipped.empty()) GTEST_SKIP() << "not made here (mknod needs root): " << skipped;
}

}  // namespace
