#include "shell/settings.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

namespace {

using testing_support::TestWorld;

TEST(SettingsTest, SaveThenLoadRoundTrip) {
  TestWorld w;
  w.app.settings.FatPath = "C:\\Netscape\\Cache\\FAT.DB";
  w.app.settings.NavigatorExe = "C:\\Netscape\\Program\\netscape.exe";
  w.app.settings.OptionString = "hfgt";
  shell::SaveSettings(w.app);
  EXPECT_EQ(w.ReadFile("C:\\SURFKEEP\\Surfkeep.CFG"),
            "VER=5.00\r\nFAT=C:\\Netscape\\Cache\\FAT.DB\r\nRUN=C:\\Netscape\\Program\\netscape.exe"
            "\r\nBMF=\r\nWCP=C:\\SURFKEEP\\\r\nOPT=hfgt\r\n");
  TestWorld fresh;
  fresh.WriteFile("C:\\SURFKEEP\\SURFKEEP.CFG", w.ReadFile("C:\\SURFKEEP\\Surfkeep.CFG"));
  EXPECT_TRUE(shell::LoadSettings(fresh.app));
  EXPECT_EQ(fresh.app.settings.OptionString, "hfgt");
  EXPECT_TRUE(fresh.ui.boxes.empty());
}

}  // namespace
