#include "setup/setup_app.h"

#include <chrono>
#include <thread>

#include "win/paths/env.h"

namespace setup {

std::string Cut(std::string text) {
  if (text.size() > kMaxText) text.resize(kMaxText);
  return text;
}

void SetupApp::Start(const std::string& program_path, const std::string& current_dir) {
  size_t cut = program_path.rfind('\\');
  // The backslash is kept, so file names can be appended directly; a path without one gives an
  // empty SetupDir.
  SetupDir = Cut(cut == std::string::npos ? std::string() : program_path.substr(0, cut + 1));
  if (!current_dir.empty()) env.ChDir(current_dir);
  StartDir = Cut(env.CurrentDir());
  if (!tick_count) {
    tick_count = [] {
      auto now = std::chrono::steady_clock::now().time_since_epoch();
      return static_cast<uint32_t>(
          std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    };
  }
  if (!idle) idle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
}

}  // namespace setup
