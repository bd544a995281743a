// Runs one of the project's programs as a real process, the way a user's
// shell would: stdin from /dev/null, stdout and stderr captured in files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// What the child's stdout is: captured, closed, or a pipe whose reader is gone.
enum class StdoutMode { Capture, Closed, BrokenPipe };

struct ProgramResult {
  int code = -1;  // the exit code, or 128 + the signal that ended it
  std::string out, err;
};

// argv[0] is the program's path. scratch_dir holds the capture files.
ProgramResult RunProgram(const std::filesystem::path& scratch_dir, std::vector<std::string> argv,
                         StdoutMode out = StdoutMode::Capture);

// The whole content of a host file (empty when it cannot be read).
std::string Slurp(const std::filesystem::path& path);

}  // namespace testing_support
