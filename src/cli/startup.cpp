/*
 * Prepares the application object for a run without a window. StartUp settles the trace flag and
 * the program folder and stops with code 2 if no folder can be formed. InstallServices then builds
 * the help object, whose search list takes that folder, so it has to run second.
 */
#include "cli/startup.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "cacheindex/page_conventions.h"
#include "navigator/services.h"
#include "shell/forms/main_win.h"
#include "shell/settings.h"

namespace cli {

// Both are defined here because the header only forward-declares RealServices, and a unique_ptr
// needs the complete type to delete it.
Services::Services() = default;
Services::~Services() = default;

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
    // A failed link read yields an empty string, so it ends in the same error as a path that
    // cannot be mapped.
    std::string dos = ec ? std::string() : app.env.FromHost(self);
    if (dos.empty()) {
      std::fprintf(stderr, "surfkeep-cli: cannot map the program's own path into the prefix\n");
      return 2;
    }
    app.settings.ProgramDir = shell::ProgramDirFromProgramPath(dos);
  }
  cacheindex::WriteIconFile(app, app.settings.ProgramDir + "surfkico.gif");
  return 0;
}

void InstallServices(shell::App& app, Services& services) {
  services.real = navigator::MakeRealServices(app.env);
  services.real->Install(app);
  services.help_viewer = std::make_unique<win::StreamHelpViewer>(stdout);
  services.help = std::make_unique<win::Help>(app.env, *services.help_viewer);
  services.help->SetSearchDirs({app.settings.ProgramDir, "C:\\WINDOWS\\"});
  services.help->HelpFile = shell::TMainWin::kHelpFile;
  // The application gets a bare pointer while services keeps ownership, so services must outlive
  // every use of app.help.
  app.help = services.help.get();
}

}  // namespace cli
