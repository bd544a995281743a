// The answer Yes with real processes: a Navigator stand-in that serves DDE
// (option letter y), and a stub browser program started on the host (without
// it).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "cacheindex/scan_command.h"
#include "shell/messages.h"
#include "support/dde_fake.h"
#include "support/navigator_world.h"
#include "support/program_start_fake.h"
#include "win/dde/dde_socket.h"
#include "win/paths/file_url.h"
#include "win/programs/program_start.h"
#include "win/stores/registry.h"

namespace {

using nav_world::NavigatorWorld;

// A file that cannot be opened reads as an empty string, which the wait loop in the second test
// relies on while the log does not exist yet.
std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The browser stand-in as a child process, serving until the test ends.
class StandIn {
 public:
  // If the pipe or the fork fails, or the program cannot be executed, ready() stays false, so a
  // test must check it before going on.
  StandIn(const std::filesystem::path& prefix, const std::filesystem::path& log) {
    const std::string exe = SURFKEEP_NAVIGATOR_PATH;
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::close(out[1]);
      ::execl(exe.c_str(), exe.c_str(), "--prefix", prefix.c_str(), "--log", log.c_str(),
              "--idle-exit", "60", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    // Wait for its "ready" line.
    std::string got;
    // The parent has closed its write end, so a child that exits early gives end of file here and
    // the loop stops instead of blocking.
    char c;
    while (got.find("ready") == std::string::npos && ::read(out[0], &c, 1) == 1) got += c;
    ready_ = got.find("ready") != std::string::npos;
    ::close(out[0]);
  }
  // The check matters because kill with a pid of -1 would signal every process the test may
  // signal. The wait reaps the child.
  ~StandIn() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool ready() const { return ready_; }

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
};

TEST(HandOverTest, YesWithLetterYSendsThePageToTheRunningBrowser) {
  NavigatorWorld w;
  w.WriteNavigator(NavigatorWorld::Pages(2));
  const std::filesystem::path log = w.prefix() / "requests.log";
  StandIn browser(w.prefix(), log);
  ASSERT_TRUE(browser.ready());
  win::SocketDdeClient dde(win::DdeDir(w.prefix()));
  w.app.dde = &dde;
  w.app.settings.OptionString = "hfgtasnby";
  w.ui.answers = {shell::IdYes};
  w.ScanCommand(true, w.app.settings.OptionString);
  // The whole log is compared, so a second request would fail the test too. In the URL the drive's
  // colon is written as a bar.
  EXPECT_EQ(Slurp(log), "file:///C|/SURFKEEP/CACHE.HTM,,0xFFFFFFFF,0x3,,,\n");
  EXPECT_TRUE(w.starter.calls.empty());
  EXPECT_EQ(w.ui.boxes.size(), 1u);  // the result question only
  EXPECT_EQ(w.app.settings.OptionString, "hfgtasnby");
  EXPECT_EQ(w.CheckServer(), 2);
}

TEST(HandOverTest, YesWithoutLetterYStartsTheBrowserProgramOnThePage) {
  NavigatorWorld w;
  w.WriteNavigator(NavigatorWorld::Pages(2));
  const std::filesystem::path log = w.prefix() / "browser.log";
  const std::filesystem::path stub = w.Host(nav_world::kNavigatorExe);
  std::filesystem::create_directories(stub.parent_path());
  {
    // The inner block closes the stream, so the script is completely written before it is run.
    std::ofstream script(stub);
    // Each argument goes on its own line, so a URL split into two arguments would show as two
    // lines.
    script << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << log.string() << "'\n";
  }
  std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
  win::HostProgramStarter starter(w.env);
  // Replaces the world's starter, so that a real process runs.
  w.app.starter = &starter;
  w.ui.answers = {shell::IdYes};
  w.ScanCommand(true, w.app.settings.OptionString);
  EXPECT_EQ(w.ui.boxes.size(), 1u);  // no failure box
  // The program may still be writing when WinExec returns.
  for (int i = 0; i < 100 && Slurp(log).empty(); ++i) {
    // Polls for at most 100 times 20 ms, about two seconds, and stops at the first output.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The program receives the host form of the URL, while the recorded command line below keeps the
  // form with kPageUrl.
  EXPECT_EQ(Slurp(log), win::HostFileUrl(w.env, nav_world::kPageUrl) + "\n");
  // Must stop the test on failure, since the next check indexes the first entry.
  ASSERT_EQ(starter.started().size(), 1u);
  EXPECT_EQ(starter.started()[0].command_line,
            std::string(nav_world::kNavigatorExe) + " " + nav_world::kPageUrl);
}

}  // namespace
