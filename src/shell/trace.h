// The trace of "!" runs, written to standard output. A closed or broken
// output never stops the program: write errors are ignored (and the programs
// take no signal for a write into a closed pipe, see win/programs/signals.h).
#pragma once

#include <cstdio>
#include <string_view>

namespace shell {

class Trace {
 public:
  explicit Trace(std::FILE* out = stdout) : out_(out) {}
  void SetOutput(std::FILE* out) { out_ = out; }
  // Writes text as it is.
  void Write(std::string_view text);
  // Writes text followed by CR LF.
  void Line(std::string_view text);

  // Where a traced run waits for the user: standard input unless set.
  void SetInput(std::FILE* in) { in_ = in; }
  // Waits for one line of input; at the end of input (no console) it returns
  // at once.
  void WaitForLine();

 private:
  std::FILE* out_;
  std::FILE* in_ = stdin;
};

}  // namespace shell
