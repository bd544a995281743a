// Program Manager's stand-in started on demand, as the installer's front ends
// do: only when nothing serves, passing over a program of the name that is
// no stand-in, and ending by itself when idle.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "../navigator/standin_process.h"
#include "support/test_world.h"
#include "win/dde/dde_socket.h"
#include "win/dde/dde_window_socket.h"
#include "win/programs/standin_start.h"

namespace fs = std::filesystem;

namespace {

TEST(ProgmanOnDemand, StartsWhenNoneServesAndEndsWhenIdle) {
  testing_support::TempDir temp;
  const fs::path prefix = temp.path() / "prefix";
  fs::create_directories(prefix);
  const fs::path dde = win::DdeDir(prefix);
  // A program that ends without saying it serves, as a foreign PROGMAN.EXE does.
  const fs::path foreign = temp.path() / "PROGMAN.EXE";
  testing_support::WriteScript(foreign, "exit 0\n");
  ASSERT_FALSE(win::DdeServiceAnswers(dde, "PROGMAN", "PROGMAN"));
  EXPECT_FALSE(
      win::ServeOnDemand(prefix, "PROGMAN", "PROGMAN", {temp.path() / "none", foreign}, 1));
  EXPECT_TRUE(win::ServeOnDemand(prefix, "PROGMAN", "PROGMAN",
                                 {temp.path() / "none", foreign, SURFKEEP_PROGMAN_BIN}, 1));
  EXPECT_TRUE(win::DdeServiceAnswers(dde, "progman", "PROGMAN"));
  // Serving already: nothing is started (there is nothing to start).
  EXPECT_TRUE(win::ServeOnDemand(prefix, "PROGMAN", "PROGMAN", {}, 1));
  // Each look is a connect, which keeps it busy: look seldom.
  bool ended = false;
  for (int i = 0; i < 6 && !ended; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1600));
    ended = !win::DdeServiceAnswers(dde, "PROGMAN", "PROGMAN");
  }
  EXPECT_TRUE(ended);
}

// As setup starts it: it serves until its first conversation and while one
// lasts, and ends soon after the last one, long before it would be idle.
TEST(ProgmanOnDemand, EndsSoonAfterItsLastConversation) {
  using std::chrono::milliseconds;
  testing_support::TempDir temp;
  const fs::path prefix = temp.path() / "prefix";
  fs::create_directories(prefix);
  testing_support::StandinProcess progman(
      SURFKEEP_PROGMAN_BIN,
      {"--prefix", prefix.string(), "--idle-exit", "600", "--exit-after-last", "1"});
  ASSERT_TRUE(progman.ready());
  EXPECT_EQ(progman.WaitForExit(milliseconds(2500)), -1);
  {
    win::SocketDdeWindows dde(win::DdeDir(prefix));
    const win::HWnd client = 0x100;
    win::HWnd server = 0;
    win::Atom a = dde.atoms().Add("PROGMAN");
    dde.BroadcastInitiate(client, a, a, [&](const win::WindowMessage& m) {
      if (m.message == win::WM_DDE_ACK && server == 0) server = m.wparam;
      dde.atoms().Delete(win::LoWord(m.lparam));
      dde.atoms().Delete(win::HiWord(m.lparam));
    });
    dde.atoms().Delete(a);
    ASSERT_NE(server, 0u);
    EXPECT_EQ(progman.WaitForExit(milliseconds(2500)), -1);
    EXPECT_TRUE(dde.PostTerminate(server, client));
  }
  EXPECT_EQ(progman.WaitForExit(milliseconds(30000)), 0);
}

TEST(ProgmanOnDemand, CandidatesBesideTheProgramThenTheOthers) {
  const fs::path self = "/opt/medium/SETUP.EXE";
  ::unsetenv("SURFKEEP_TEST_STANDIN");
  EXPECT_EQ(win::StandInCandidates("SURFKEEP_TEST_STANDIN", self, {"a", "B.EXE"}, {"/w/P", ""}),
            (std::vector<fs::path>{"/opt/medium/a", "/opt/medium/B.EXE", "/w/P"}));
  ::setenv("SURFKEEP_TEST_STANDIN", "/chosen", 1);
  EXPECT_EQ(win::StandInCandidates("SURFKEEP_TEST_STANDIN", self, {"a"}, {"/w/P"}),
            std::vector<fs::path>{"/chosen"});
  ::setenv("SURFKEEP_TEST_STANDIN", "", 1);
  EXPECT_TRUE(win::StandInCandidates("SURFKEEP_TEST_STANDIN", self, {"a"}, {"/w/P"}).empty());
  ::unsetenv("SURFKEEP_TEST_STANDIN");
}

}  // namespace
