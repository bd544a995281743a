// The start-up both front ends share: the trace flag, ProgramDir, the icon
// file and the program object's services.
#include "forms/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cacheindex/scan_command.h"
#include "cacheindex/scan_run.h"
#include "support/test_world.h"
#include "win/files/file_ops.h"
#include "win/paths/env.h"
#include "win/stores/help.h"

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
    w.app.ProgramDir.clear();
    const std::filesystem::path exe = *c.exe ? w.prefix() / c.exe : std::filesystem::path();
    EXPECT_EQ(forms::StartUp(w.app, c.program_dir, exe), c.error);
    EXPECT_EQ(w.app.ProgramDir, c.program_dir_formed);
  }
}

// A program installed on the system (here a fake /usr outside the prefix,
// reached only through Z:) keeps its folder in the environment's C: drive:
// made on first use, filled with the shipped files it lacks from the
// installed share folder, and nothing is written beside the binary.
TEST(StartUpTest, AProgramOutsideThePrefixKeepsItsFolderOnDriveC) {
  TestWorld w("C:\\ELSE\\");
  testing_support::TempDir usr;
  namespace fs = std::filesystem;
  auto put = [](const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  };
  const fs::path exe = usr.path() / "bin" / "surfkeep-cli";
  put(exe, "program");
  put(usr.path() / "share/surfkeep/Surfkeep.hlp", "help map");
  put(usr.path() / "share/surfkeep/bkground.jpg", "paper");
  put(usr.path() / "share/surfkeep/help/surfkeep/contents.htm", "contents");
  ASSERT_FALSE(w.Exists("C:\\SURFKEEP"));

  w.app.ProgramDir.clear();
  ASSERT_EQ(forms::StartUp(w.app, "", exe), "");
  EXPECT_EQ(w.app.ProgramDir, "C:\\SURFKEEP\\");
  forms::WriteProgramIcon(w.app);
  EXPECT_EQ(win::FileSize(w.env, "C:\\SURFKEEP\\surfkico.gif"), 351);
  EXPECT_EQ(w.ReadFile("C:\\SURFKEEP\\Surfkeep.hlp"), "help map");
  EXPECT_EQ(w.ReadFile("C:\\SURFKEEP\\help\\surfkeep\\contents.htm"), "contents");
  EXPECT_EQ(std::distance(fs::directory_iterator(exe.parent_path()), fs::directory_iterator()), 1)
      << "nothing beside the binary";

  // A later start copies only what is missing; the user's own files stay.
  w.WriteFile("C:\\SURFKEEP\\bkground.jpg", "my paper");
  fs::remove(w.env.ToHost("C:\\SURFKEEP\\Surfkeep.hlp"));
  ASSERT_EQ(forms::StartUp(w.app, "", exe), "");
  EXPECT_EQ(w.ReadFile("C:\\SURFKEEP\\Surfkeep.hlp"), "help map");
  EXPECT_EQ(w.ReadFile("C:\\SURFKEEP\\bkground.jpg"), "my paper");
}

TEST(StartUpTest, TraceFlagFromArgumentOneAndTheIconInProgramDir) {
  TestWorld w;
  w.app.cmdline.args[0] = "h!f";
  ASSERT_EQ(forms::StartUp(w.app, "C:\\SURFKEEP", {}), "");
  EXPECT_TRUE(w.app.TraceMode);
  forms::WriteProgramIcon(w.app);
  EXPECT_EQ(win::FileSize(w.env, "C:\\SURFKEEP\\surfkico.gif"), 351);
  w.app.cmdline.args[0] = "hf";
  ASSERT_EQ(forms::StartUp(w.app, "C:\\SURFKEEP", {}), "");
  EXPECT_FALSE(w.app.TraceMode);
}

TEST(StartUpTest, ServicesAndHelpAreInstalledForTheRun) {
  TestWorld w;
  struct NoViewer : win::HelpViewer {
    void ShowPage(const std::filesystem::path&) override {}
    void CloseHelp() override {}
  } viewer;
  forms::ProgramServices services(w.app, viewer);
  EXPECT_NE(w.app.starter, nullptr);
  EXPECT_NE(w.app.dde, nullptr);
  EXPECT_NE(w.app.registry, nullptr);
  ASSERT_NE(w.app.help, nullptr);
  EXPECT_EQ(w.app.help->HelpFile, "Surfkeep.hlp");
  // The saving subsystem's steps: the local directory is made, SAVED.HTM
  // written.
  cacheindex::ScanRun run(w.app, w.app.settings, w.app.cmdline, "l");
  run.Save.SaveAddress = "X";
  run.Save.LocalDir = "C:\\SURFKEEP\\LOCAL.H";
  EXPECT_EQ(services.saving().PrepareLocalDir(w.app, run), 0);
  EXPECT_TRUE(w.Exists("C:\\SURFKEEP\\LOCAL.H"));
  EXPECT_TRUE(services.saving().BuildSavedPage(w.app, w.app.cmdline, "hfgtasnb"));
  EXPECT_TRUE(w.Exists("C:\\SURFKEEP\\SAVED.HTM"));
}

}  // namespace
