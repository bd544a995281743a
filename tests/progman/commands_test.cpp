// Program Manager command blocks parsed apart from their actions.
#include "commands.h"

#include <gtest/gtest.h>

namespace {

using progman::ParseBlock;

// Feeds command blocks to the parser and looks at the names and arguments it returns; no command
// is carried out. A good block gives its commands in order, while a bad one gives no value at all.
TEST(ProgmanCommands, WellFormedBlocks) {
  auto c = ParseBlock(
      "[CreateGroup(Viewer)][ShowGroup(Viewer,1)] [AddItem(C:\\V\\SETUP.EXE,Uninstall)]"
      "[AddItem(\"C:\\My Apps\\A.EXE\",\"A, (the) [first]\")][ReloadGroup()][ExitProgman]");
  ASSERT_TRUE(c.has_value());
  ASSERT_EQ(c->size(), 6u);
  EXPECT_EQ((*c)[0].name, "CreateGroup");
  EXPECT_EQ((*c)[0].args, std::vector<std::string>{"Viewer"});
  EXPECT_EQ((*c)[1].args, (std::vector<std::string>{"Viewer", "1"}));
  EXPECT_EQ((*c)[2].args, (std::vector<std::string>{"C:\\V\\SETUP.EXE", "Uninstall"}));
  // Inside quotes commas, parentheses and brackets are plain text, and the quotes themselves are
  // dropped.
  EXPECT_EQ((*c)[3].args, (std::vector<std::string>{"C:\\My Apps\\A.EXE", "A, (the) [first]"}));
  EXPECT_TRUE((*c)[4].args.empty());
  // A command may come without parentheses.
  EXPECT_EQ((*c)[5].name, "ExitProgman");
  // Blanks around unquoted arguments go; an empty one between commas stays.
  auto d = ParseBlock("[AddItem( C:\\A.EXE , ,x)]");
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ((*d)[0].args, (std::vector<std::string>{"C:\\A.EXE", "", "x"}));
}

// One fault refuses the whole block: a sound CreateGroup(X) before a broken DeleteGroup is not
// returned either. A path with parentheses is refused here because it is unquoted.
TEST(ProgmanCommands, MalformedBlocksAreRefused) {
  for (const char* block :
       {"", "CreateGroup(A)", "[CreateGroup(A)", "[CreateGroup(A]", "[CreateGroup(A))]",
        "[CreateGroup(A)]x", "[CreateGroup(\"A)]", "[(A)]", "[Create Group(A)]",
        "[CreateGroup(X)][DeleteGroup(Main]", "[AddItem(C:\\A (x)\\B.EXE)]", "]["}) {
    EXPECT_FALSE(ParseBlock(block).has_value()) << block;
  }
  // Deeply unbalanced input of a megabyte is refused without trouble.
  EXPECT_FALSE(ParseBlock(std::string(1 << 20, '[')).has_value());
  // The same length again, this time inside an argument list.
  EXPECT_FALSE(ParseBlock("[CreateGroup(" + std::string(1 << 20, '(') + ")]").has_value());
}

}  // namespace
