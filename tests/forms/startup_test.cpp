// The start-up both front ends share: the trace flag, ProgramDir, the icon
// file and the program object's services.
#include "forms/startup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cacheindex/scan_command.h"
#include "support/test_world.h"
#include "win/file_ops.h"

namespace {

using testing_support::TestWorld;

TEST(StartUpTest, ProgramDirFromTheOptionOrTheProgramsOwnPath) {
  struct Case {
    const char* program_dir;  // the --program-dir option
    const char* exe;          // the program's host path below the prefix
    const char* program_dir_formed;
    const char* error;
  };
  const Case cases[] = {
      {"C:\\SURF", "", "C:\\SURF\\", ""},
      {"c:\\surf\\", "", "C:\\surf\\", ""},
      {"", "drive_c/SURFKEEP/surfkeep-cli", "C:\\SURFKEEP\\", ""},
      {"\\\\SERVER\\SHARE", "", "", "bad --program-dir \\\\SERVER\\SHARE"},
      {"", "", "", "cannot map the program's own path into the prefix"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program_dir) + "|" + c.exe);
    TestWorld w;
    // Emptied first, so the failing cases show that StartUp leaves no directory behind.
    w.app.settings.ProgramDir.clear();
    // An empty entry must give an empty path; joined to the prefix it would name the prefix folder
    // instead.
    const std::filesystem::path exe = *c.exe ? w.prefix() / c.exe : std::filesystem::path();
    EXPECT_EQ(forms::StartUp(w.app, c.program_dir, exe), c.error);
    EXPECT_EQ(w.app.settings.ProgramDir, c.program_dir_formed);
  }
}

TEST(StartUpTest, TraceFlagFromArgumentOneAndTheIconInProgramDir) {
  TestWorld w;
  // The exclamation mark inside the first argument turns tracing on.
  w.app.cmdline.args[0] = "h!f";
  ASSERT_EQ(forms::StartUp(w.app, "C:\\SURFKEEP", {}), "");
  EXPECT_TRUE(w.app.settings.TraceMode);
  forms::WriteProgramIcon(w.app);
  EXPECT_EQ(win::FileSize(w.env, "C:\\SURFKEEP\\surfkico.gif"), 351);
  w.app.cmdline.args[0] = "hf";
  // A second start without the mark must switch tracing off again, so the flag is assigned each
  // time and not just raised.
  ASSERT_EQ(forms::StartUp(w.app, "C:\\SURFKEEP", {}), "");
  EXPECT_FALSE(w.app.settings.TraceMode);
}

TEST(StartUpTest, ServicesAndHelpAreInstalledForTheRun) {
  TestWorld w;
  struct NoViewer : win::HelpViewer {
    void ShowPage(const std::filesystem::path&) override {}
    void CloseHelp() override {}
  } viewer;
  // Fills the service pointers of app, which the checks below read. The viewer is declared first
  // and so outlives the services that use it.
  forms::ProgramServices services(w.app, viewer);
  EXPECT_NE(w.app.starter, nullptr);
  EXPECT_NE(w.app.dde, nullptr);
  EXPECT_NE(w.app.registry, nullptr);
  ASSERT_NE(w.app.help, nullptr);
  EXPECT_EQ(w.app.help->HelpFile, "Surfkeep.hlp");
  // The saving subsystem's steps: the local directory is made, SAVED.HTM
  // written.
  w.app.save.SaveAddress = "X";
  // The result 0 lets the run go on.
  EXPECT_EQ(services.saving().PrepareLocalDir(w.app, "C:\\SURFKEEP\\LOCAL.H"), 0);
  EXPECT_TRUE(w.Exists("C:\\SURFKEEP\\LOCAL.H"));
  EXPECT_TRUE(services.saving().BuildSavedPage(w.app, "hfgtasnb"));
  EXPECT_TRUE(w.Exists("C:\\SURFKEEP\\SAVED.HTM"));
}

}  // namespace
