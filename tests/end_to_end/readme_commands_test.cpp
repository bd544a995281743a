// The README's installer commands run as it writes them, by the shell, from
// a project folder whose build/default is this build: the medium copied into
// a prefix under a fresh home folder, installed, and uninstalled again.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "e2e_support.h"

namespace fs = std::filesystem;

namespace {

using testing_support::ProcessesWith;
using testing_support::RunProgram;
using testing_support::Slurp;

// The sh block that follows heading in the README.
std::string ShellBlockAfter(const std::string& readme, const std::string& heading) {
  size_t at = readme.find(heading);
  if (at == std::string::npos) return {};
  size_t start = readme.find("```sh\n", at);
  if (start == std::string::npos) return {};
  start += 6;
  size_t end = readme.find("```", start);
  return end == std::string::npos ? std::string() : readme.substr(start, end - start);
}

// The inline command that begins with prefix, its line breaks as blanks.
std::string InlineCommand(std::string readme, const std::string& prefix) {
  for (char& c : readme) {
    if (c == '\n') c = ' ';
  }
  size_t start = readme.find("`" + prefix);
  if (start == std::string::npos) return {};
  size_t end = readme.find('`', start + 1);
  return readme.substr(start + 1, end - start - 1);
}

TEST(ReadmeCommands, TheInstallerCommandsWorkAsWritten) {
#ifndef SURFKEEP_DISTRIBUTION
  GTEST_SKIP() << "built without the window programs";
#else
  const char* source = std::getenv("SURFKEEP_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const std::string readme = Slurp(fs::path(source) / "README.md");
  const std::string install =
      ShellBlockAfter(readme, "## Installing Surfkeep into a prefix with its installer");
  ASSERT_NE(install.find("surfkeep-setup-cli"), std::string::npos) << install;
  const std::string uninstall =
      InlineCommand(readme,
                    "build/default/src/cli/setup/surfkeep-setup-cli --prefix \"$P\" "
                    "--program 'C:\\SURFKEEP");
  ASSERT_NE(uninstall.find(" start"), std::string::npos) << uninstall;

  testing_support::SetupProcessWorld w;
  ::unsetenv("SURFKEEP_PROGMAN_STANDIN");  // as a user's shell has it
  const fs::path project = w.temp.path() / "project";
  const fs::path home = w.temp.path() / "home";
  fs::create_directories(project / "build");
  fs::create_directories(home);
  fs::create_symlink(fs::path(SURFKEEP_DISTRIBUTION).parent_path(), project / "build" / "default");
  const std::string env_home = "HOME=" + home.string();
  auto shell = [&](const std::string& script) {
    return RunProgram(w.temp.path(), {"/usr/bin/env", "-C", project.string(), env_home, "/bin/sh",
                                      "-e", "-c", script});
  };
  const fs::path prefix = home / ".local" / "share" / "surfkeep";
  auto r = shell(install);
  EXPECT_EQ(r.code, 0) << install << "\n" << r.out << r.err;
  EXPECT_NE(r.err.find("[Surfkeep] SETUP IS COMPLETE!"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_regular_file(prefix / "drive_c" / "SURFKEEP" / "SURFKEEP.EXE"));
  EXPECT_TRUE(fs::is_regular_file(win::Env(prefix).ToHost("C:\\WINDOWS\\PROGMAN.EXE")));

  // The stand-in that made the menu group is no longer needed.
  for (pid_t pid : ProcessesWith({prefix.string()})) ::kill(pid, SIGTERM);
  for (int i = 0; i < 100 && !ProcessesWith({prefix.string()}).empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  auto u = shell("P=~/.local/share/surfkeep\n" + uninstall);
  EXPECT_EQ(u.code, 0) << uninstall << "\n" << u.err;
  EXPECT_NE(u.err.find("UNINSTALL IS COMPLETE!"), std::string::npos) << u.err;
  EXPECT_FALSE(fs::exists(prefix / "drive_c" / "SURFKEEP")) << u.out << u.err;
  EXPECT_FALSE(fs::exists(win::Env(prefix).ToHost("C:\\WINDOWS\\PROGMAN.EXE")));
  for (pid_t pid : ProcessesWith({prefix.string()})) ::kill(pid, SIGTERM);
#endif
}

}  // namespace
