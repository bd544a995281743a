#include "cli/startup.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "shell/settings.h"

namespace cli {

int StartUp(shell::App& app, const std::string& program_dir) {
  app.settings.TraceMode = app.cmdline.Arg(1).find('!') != std::string::npos;
  if (!program_dir.empty()) {
    std::string dir = app.env.FullPath(program_dir);
    if (dir.empty()) {
      std::fprintf(stderr, "surfkeep-cli: bad --program-dir %s\n", program_dir.c_str());
      return 2;
    }
    if (dir.back() != '\\') dir += '\\';
    app.settings.ProgramDir = dir;
  } else {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::string dos = ec ? std::string() : app.env.FromHost(self);
    if (dos.empty()) {
      std::fprintf(stderr, "surfkeep-cli: cannot map the program's own path into the prefix\n");
      return 2;
    }
    app.settings.ProgramDir = shell::ProgramDirFromProgramPath(dos);
  }
  return 0;
}

}  // namespace cli
