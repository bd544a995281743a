// Start-up of the program without a window, in the program's order: the trace
// flag, ProgramDir and the icon file, then the application object (the real
// services of the environment and the help file).
#pragma once

#include <memory>
#include <string>

#include "shell/app.h"
#include "win/help.h"

namespace navigator {
struct RealServices;
}

namespace cli {

// What the command line installs into the program object for the whole run.
class Services {
 public:
  Services();
  ~Services();
  std::unique_ptr<navigator::RealServices> real;
  std::unique_ptr<win::StreamHelpViewer> help_viewer;  // help pages printed on stdout
  std::unique_ptr<win::Help> help;
};

// The trace flag from argument 1, ProgramDir (from program_dir when given,
// else from the running binary's own path) and surfkico.gif beside it.
// Returns 0, or 2 when ProgramDir cannot be formed.
int StartUp(shell::App& app, const std::string& program_dir);

// The application object: program start, DDE and the registry of the
// environment, and the help file "Surfkeep.hlp" looked for in ProgramDir and
// the Windows folder. Call after StartUp.
void InstallServices(shell::App& app, Services& services);

}  // namespace cli
