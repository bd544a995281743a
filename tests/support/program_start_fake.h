// A program starter for tests: records every command line and show mode and
// answers with scripted codes.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "win/programs/program_start.h"

namespace testing_support {

class RecordingProgramStarter : public win::ProgramStarter {
 public:
  struct Call {
    std::string command_line;
    int show;
  };

  std::vector<Call> calls;
  std::deque<int> results;  // taken in order; default_result when empty
  int default_result = win::kExecStarted;
  // Runs after a call is recorded, before its result is returned (a test can
  // start a server here, as a started program would).
  std::function<void(const std::string& command_line, int show)> on_exec;

  int WinExec(const std::string& command_line, int show) override {
    calls.push_back({command_line, show});
    int result = default_result;
    if (!results.empty()) {
      result = results.front();
      results.pop_front();
    }
    if (on_exec) on_exec(command_line, show);
    return result;
  }
};

}  // namespace testing_support
