// The progress window: activation empties both detail lines and sets the
// hourglass; closing puts the cursor back.
#include "shell/wait_dlg.h"

#include <gtest/gtest.h>

#include "shell/app.h"
#include "support/test_world.h"

namespace {

using shell::Cursor;
using testing_support::TestWorld;

TEST(WaitDlgTest, DesignValues) {
  TestWorld w;
  const shell::TWaitDlg& d = w.app.wait;
  EXPECT_STREQ(shell::TWaitDlg::kCaption, "Surfkeep");
  EXPECT_EQ(shell::TWaitDlg::kClientWidth, 427);
  EXPECT_EQ(shell::TWaitDlg::kClientHeight, 214);
  EXPECT_EQ(d.Label1.Caption, "Please wait !");
  EXPECT_EQ(d.Label1.FontPixels, 30);
  EXPECT_EQ(d.Label2.Caption, "...");
  EXPECT_EQ(d.Label3.Top, 157);
  EXPECT_FALSE(d.Visible);
}

TEST(WaitDlgTest, EveryShowEmptiesTheLinesAndSetsTheHourglass) {
  TestWorld w;
  shell::TWaitDlg& d = w.app.wait;
  d.Show();
  EXPECT_EQ(d.Label2.Caption, "");
  EXPECT_EQ(d.Label3.Caption, "");
  d.SetLine(2, "making cache index");
  d.SetLine(3, "getting cache information");
  d.Close();
  EXPECT_FALSE(d.Visible);
  d.Show();  // a second time
  EXPECT_EQ(d.Label2.Caption, "");
  EXPECT_EQ(d.Label3.Caption, "");
  d.Close();
  EXPECT_EQ(w.ui.cursors, (std::vector<Cursor>{Cursor::HourGlass, Cursor::Default,
                                               Cursor::HourGlass, Cursor::Default}));
  EXPECT_EQ(w.ui.progress,
            (std::vector<std::string>{"show", "paint||", "paint|making cache index|",
                                      "paint|making cache index|getting cache information", "hide",
                                      "show", "paint||", "hide"}));
}

// A front end draws the window as soon as it is shown: what it finds in the
// labels then is what the user sees first.
class FirstSightUi : public testing_support::RecorderUi {
 public:
  std::vector<std::string> seen;
  void ShowProgress(const shell::TWaitDlg& dlg) override {
    seen.push_back(dlg.Label2.Caption + "|" + dlg.Label3.Caption);
  }
};

TEST(WaitDlgTest, SecondShowingNeverShowsTheLastRunsLines) {
  TestWorld w;
  FirstSightUi ui;
  shell::TWaitDlg d(ui);
  d.Show();
  d.SetLine(2, "making cache index");
  d.SetLine(3, "sorting");
  d.Close();
  d.Show();
  EXPECT_EQ(ui.seen, (std::vector<std::string>{"|", "|"}));
}

TEST(WaitDlgTest, HiddenWindowIsNotPaintedAndCloseTwiceIsHarmless) {
  TestWorld w;
  w.app.wait.SetLine(2, "x");
  w.app.wait.Repaint();
  w.app.wait.Close();
  EXPECT_TRUE(w.ui.progress.empty());
  EXPECT_TRUE(w.ui.cursors.empty());
  EXPECT_EQ(w.app.wait.Label2.Caption, "x");
}

}  // namespace
