#include "shell/trace.h"

#include <string>

namespace shell {

void Trace::Write(std::string_view text) {
  if (out_ == nullptr || text.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0) {
    std::clearerr(out_);
  }
}

void Trace::Line(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  Write(line);
}

void Trace::WaitForLine() {
  if (in_ == nullptr) return;
  for (int c = std::fgetc(in_); c != EOF && c != '\n'; c = std::fgetc(in_)) {
  }
}

}  // namespace shell
