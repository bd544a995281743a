// Program start for the window program: starts through the host starter and,
// while started programs still run, collects those that end from the event
// loop, so that none stays behind as a zombie and the window never waits.
#pragma once

#include <QTimer>

#include "win/programs/program_start.h"

namespace gui {

class ReapingStarter : public win::ProgramStarter {
 public:
  explicit ReapingStarter(win::HostProgramStarter& host, int interval_ms = 200);

  int WinExec(const std::string& command_line, int show) override;

  // Whether started programs are still watched.
  bool Watching() const { return timer_.isActive(); }

 private:
  void Reap();

  win::HostProgramStarter& host_;
  QTimer timer_;
};

}  // namespace gui
