// The browser stand-in surfkeep-navigator run as a real separate process, and
// small helpers for the scripts that tests use as Navigator's program.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// The stand-in's host path (the build's binary).
std::string StandinBinary();

class StandinProcess {
 public:
  // Starts the stand-in with these arguments and waits for its "ready" line.
  explicit StandinProcess(const std::vector<std::string>& args);
  // The same for another of the project's stand-ins.
  StandinProcess(const std::string& binary, const std::vector<std::string>& args);
  ~StandinProcess();
  StandinProcess(const StandinProcess&) = delete;
  StandinProcess& operator=(const StandinProcess&) = delete;

  bool ready() const { return ready_; }
  pid_t pid() const { return pid_; }
  // Sends SIGTERM and returns the exit status (as from waitpid), -1 on failure.
  int Terminate();
  // Waits for the process to end by itself; the status, or -1 when it did not.
  int WaitForExit(std::chrono::milliseconds limit);

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  bool ready_ = false;
};

// Reads a file, waiting up to limit for it to hold at least min_lines lines.
std::string WaitForLines(const std::filesystem::path& file, size_t min_lines,
                         std::chrono::milliseconds limit = std::chrono::seconds(10));

// Writes an executable shell script.
void WriteScript(const std::filesystem::path& host, const std::string& body);

}  // namespace testing_support
