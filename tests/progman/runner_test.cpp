// The program that the menu items' Exec lines run: the prefix's own
// PROGMAN.EXE when it is this stand-in, else the stand-in itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "exec_line.h"
#include "progman.h"
#include "support/test_world.h"
#include "win/paths/env.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

TEST(ProgmanRunner, TheInstalledCopyWhenItIsThisProgram) {
  testing_support::TempDir temp;
  win::Env env(temp.path() / "prefix");
  const fs::path self = temp.path() / "build" / "surfkeep-progman";
  // Larger than one block of the comparison, so that a late difference counts.
  const std::string program = std::string(100000, 'x') + "stand-in";
  Write(self, program);
  progman::MenuStore store(progman::MenuPlaces{temp.path() / "data", temp.path() / "config"});
  progman::Progman pm(env, store, self.string());
  const fs::path installed = env.ToHost("C:\\WINDOWS\\PROGMAN.EXE");
  struct Case {
    const char* what;
    bool present;
    std::string bytes;
    bool runs_installed;
  };
  const Case cases[] = {
      {"none installed", false, "", false},
      {"another program", true, std::string(100000, 'x') + "stand-ix", false},
      {"a shorter one", true, "stand-in", false},
      {"this program", true, program, true},
  };
  for (const Case& c : cases) {
    fs::remove(installed);
    if (c.present) Write(installed, c.bytes);
    const std::string want = c.runs_installed ? fs::canonical(installed).string() : self.string();
    EXPECT_EQ(pm.Runner(), want) << c.what;
    auto args = testing_support::ExecArguments(pm.ExecLine("C:\\APP\\APP.EXE"));
    ASSERT_FALSE(args.empty());
    EXPECT_EQ(args[0], want) << c.what;
  }
}

}  // namespace
