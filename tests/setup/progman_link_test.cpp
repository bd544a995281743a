// The Program Manager conversation: the initiate broadcast, the state table,
// the command blocks byte for byte, the acknowledgements taken in the next
// message loop, and the sorted item list.
#include "setup/progman_link.h"

#include <gtest/gtest.h>

#include "setup_world.h"

namespace {

using Pending = setup::ProgmanLink::Pending;
using testing_support::SetupWorld;

TEST(IconItems, SortedCaseBlindWithEqualItemsInArrivalOrder) {
  setup::IconItemList list;
  for (const char* item : {"C:\\V\\ZED.EXE", "C:\\V\\alpha.exe", "C:\\V\\SETUP.EXE",
                           "C:\\V\\ALPHA.EXE", "C:\\V\\_X.EXE", "C:\\V\\[Y.EXE"}) {
    EXPECT_TRUE(list.Add(item));
  }
  // Letters fold to a..z (97 and up), so "[" (91) and "_" (95) come first.
  EXPECT_EQ(list.Items(),
            (std::vector<std::string>{"C:\\V\\[Y.EXE", "C:\\V\\_X.EXE", "C:\\V\\alpha.exe",
                                      "C:\\V\\ALPHA.EXE", "C:\\V\\SETUP.EXE", "C:\\V\\ZED.EXE"}));
  // An item over 127 characters with its suffix is refused.
  EXPECT_TRUE(list.Add("C:\\" + std::string(124, 'A')));
  EXPECT_FALSE(list.Add("C:\\" + std::string(125, 'A')));
  EXPECT_FALSE(list.Add("C:\\" + std::string(110, 'A') + "\\SETUP.EXE"));
}

TEST(ProgmanLink, FirstServerIsKeptAndLaterOnesTerminated) {
  SetupWorld w(0);
  w.dde.servers = {0x2001, 0x2002, 0x2003};
  w.Start();
  EXPECT_EQ(w.dialog->link().partner(), 0x2001u);
  EXPECT_EQ(w.dialog->link().pending(), Pending::None);
  EXPECT_EQ(w.dde.terminated, (std::vector<win::HWnd>{0x2002, 0x2003}));
  // Every atom of the broadcast and the acknowledgements is deleted.
  EXPECT_EQ(w.dde.atoms().Count(), 0u);
}

TEST(ProgmanLink, StateTableAndCommandBlocks) {
  SetupWorld w;
  w.dde.auto_ack = false;
  w.Start();
  setup::ProgmanLink& link = w.dialog->link();
  w.dialog->items().Add("C:\\APPS\\VIEWER\\VIEW.EXE");
  w.dialog->items().Add("C:\\APPS\\VIEWER\\SETUP.EXE");
  // Nothing for an empty group name.
  EXPECT_FALSE(link.SendCreateGroup(""));
  EXPECT_FALSE(link.SendDeleteGroup(""));
  ASSERT_TRUE(link.SendCreateGroup("Viewer"));
  EXPECT_EQ(link.pending(), Pending::Execute);
  EXPECT_EQ(w.dde.executes[0].commands,
            "[CreateGroup(Viewer)][ShowGroup(Viewer,1)][AddItem(C:\\APPS\\VIEWER\\SETUP.EXE,"
            "Uninstall)][AddItem(C:\\APPS\\VIEWER\\VIEW.EXE)]");
  // The block's size: 2 x 6 + 33, plus 24 + 11 + 10 and 23 + 11.
  EXPECT_EQ(w.dde.memory().Lock(w.dde.executes[0].block)->size(), 12u + 33 + 45 + 34);
  // Before the acknowledgement a further command is not sent.
  EXPECT_FALSE(link.SendReloadGroup("Viewer"));
  EXPECT_EQ(w.dde.executes.size(), 1u);
  // An acknowledgement only arrives when a message loop runs; a negative one
  // counts the same.
  w.dde.Acknowledge(false);
  EXPECT_EQ(link.pending(), Pending::Execute);
  w.dialog->RunMessageLoop();
  EXPECT_EQ(link.pending(), Pending::None);
  EXPECT_TRUE(w.dialog->items().Items().empty());
  EXPECT_EQ(w.dde.memory().Count(), 0u);
  // An acknowledgement with nothing pending, or a terminate from a stranger:
  // nothing.
  w.dde.QueueMessage({win::WM_DDE_ACK, 0x2000, win::MakeLong(0, 77)});
  w.dde.QueueTerminate(0x3333);
  w.dialog->RunMessageLoop();
  EXPECT_EQ(link.partner(), 0x2000u);
  ASSERT_TRUE(link.SendReloadGroup(""));
  EXPECT_EQ(w.dde.executes[1].commands, "[ReloadGroup()]");
  EXPECT_EQ(w.dde.memory().Lock(w.dde.executes[1].block)->size(), 16u);
  // An execute acknowledgement counts from any sender.
  w.dde.QueueMessage({win::WM_DDE_ACK, 0x7777, win::MakeLong(0, w.dde.executes[1].block)});
  w.dialog->RunMessageLoop();
  EXPECT_EQ(link.pending(), Pending::None);
  ASSERT_TRUE(link.SendReloadGroup("Viewer"));
  // The partner ends the conversation while the execute waits: not linked,
  // and the pending request stays, so nothing more goes out.
  w.dde.QueueTerminate(0x2000);
  w.dialog->RunMessageLoop();
  EXPECT_EQ(link.partner(), 0u);
  EXPECT_EQ(link.pending(), Pending::Execute);
  EXPECT_EQ(w.dde.terminated, std::vector<win::HWnd>{0x2000});
  EXPECT_FALSE(link.SendDeleteGroup("Viewer"));
  EXPECT_EQ(w.dde.executes.size(), 3u);
}

TEST(ProgmanLink, DeleteGroupBlockAndTheEndOfTheWindow) {
  SetupWorld w;
  w.Start();
  setup::ProgmanLink& link = w.dialog->link();
  ASSERT_TRUE(link.SendDeleteGroup("Old Apps"));
  EXPECT_EQ(w.dde.executes[0].commands, "[DeleteGroup(Old Apps)]");
  EXPECT_EQ(w.dde.memory().Lock(w.dde.executes[0].block)->size(), 8u + 16);
  w.dialog->CloseWindow();
  EXPECT_EQ(link.partner(), 0u);
  EXPECT_EQ(w.dde.terminated, std::vector<win::HWnd>{0x2000});
  w.dialog->CloseWindow();
  EXPECT_EQ(w.dde.terminated.size(), 1u);
}

}  // namespace
