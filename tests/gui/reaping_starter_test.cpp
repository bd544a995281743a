// Programs that the window program starts are collected from the event loop
// once they end: none stays behind as a zombie, and the window never waits.
#include "gui/reaping_starter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cerrno>

#include "support/test_world.h"

namespace {

// True once the process is gone altogether (a zombie still answers kill 0).
bool Gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

TEST(ReapingStarter, AProgramThatEndsAfterItsStartLeavesNoZombie) {
  testing_support::TestWorld w;
  auto script =
      w.WriteFile("C:\\BIN\\brief.sh", "#!/bin/sh\necho 1 >&\"$SURFKEEP_READY_FD\"\nsleep 0.3\n");
  ::chmod(script.c_str(), 0755);
  win::HostProgramStarter host(w.env);
  gui::ReapingStarter starter(host, 50);

  QElapsedTimer clock;
  clock.start();
  ASSERT_GE(starter.WinExec("C:\\BIN\\brief.sh", win::SW_SHOWNORMAL), 32);
  EXPECT_LT(clock.elapsed(), 250) << "the start returned once the program was ready";
  ASSERT_EQ(host.started().size(), 1u);
  const pid_t pid = host.started()[0].pid;
  EXPECT_FALSE(Gone(pid));
  EXPECT_TRUE(starter.Watching());

  while (!Gone(pid) && clock.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  EXPECT_TRUE(Gone(pid)) << "the ended program was collected by the event loop";
  EXPECT_FALSE(starter.Watching()) << "nothing is watched once every program has ended";
}

}  // namespace
