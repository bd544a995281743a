// The start-up that every front end of the main program runs before its main
// window exists, in the program's order: the trace flag, ProgramDir and the
// icon file beside it, then the services of the application object (program
// start, DDE, the registry and the help file) and the save steps.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "saving/save_pages.h"
#include "shell/app.h"

namespace win {
class Help;
class HelpViewer;
class HostProgramStarter;
struct HostServices;
}  // namespace win

namespace forms {

// The trace flag from argument 1 and ProgramDir: program_dir when one is given
// (as a full DOS path ending with a backslash), else the folder of the running
// program, whose host path is exe, when it lies on a drive of the environment
// other than Z: (a program installed into the prefix), else C:\SURFKEEP\ (a
// program installed on the system, whose own folder is nobody's to write),
// prepared with PrepareProgramDir. Returns an empty text, or what keeps the
// program from starting.
std::string StartUp(shell::App& app, const std::string& program_dir,
                    const std::filesystem::path& exe);

// Makes the program folder ProgramDir when it is not the folder of the binary
// at exe, and copies into it the shipped files it lacks (from exe's folder,
// else the installed share folder).
void PrepareProgramDir(shell::App& app, const std::filesystem::path& exe);

// surfkico.gif in ProgramDir (once the front end has made the folder it was
// given).
void WriteProgramIcon(shell::App& app);

// The running program's own host path (empty when the host does not tell).
std::filesystem::path OwnProgramPath();

// What the program object uses for the whole run beside the environment and
// the front end. Made after StartUp; it must outlive every use of the App.
class ProgramServices {
 public:
  // The help file "Surfkeep.hlp" is looked for in ProgramDir, then in the
  // Windows folder; its pages are shown by viewer.
  ProgramServices(shell::App& app, win::HelpViewer& viewer);
  ~ProgramServices();
  ProgramServices(const ProgramServices&) = delete;
  ProgramServices& operator=(const ProgramServices&) = delete;

  // The steps of a save request, handed to the main window.
  cacheindex::SaveRequest& saving() { return saving_; }
  // The host's program start, for a front end that collects ended programs.
  win::HostProgramStarter& host_starter();

 private:
  std::unique_ptr<win::HostServices> host_;
  std::unique_ptr<win::Help> help_;
  saving::SavePages saving_;
};

}  // namespace forms
