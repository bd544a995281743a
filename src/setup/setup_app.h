// The installer's program object: the services it runs on, its settings from
// SETUP.INI, the folders fixed at start and the few values that live for the
// whole run. Only its dialog and the front ends hold it; the steps below them
// take the services. Tests make a fresh one for each case.
#pragma once

#include <cstdint>
#include <string>

#include "setup/setup_services.h"
#include "setup/text_limit.h"

namespace setup {

// Text keys of SETUP.INI are read with a buffer of this size.
inline constexpr size_t kIniBuffer = 128;

struct SetupSettings {
  std::string ApplicName;
  std::string Def_Path;
  std::string Def_Group;
  std::string Head_Text;
  std::string Cprt_Text;
  uint16_t SpaceNeed = 0;  // kilobytes; 0 selects UninstallMode
};

// SetupServices plus the settings from SETUP.INI, the folders fixed at start
// and the values of the installation or uninstall the program run makes.
class SetupApp : public SetupServices {
 public:
  using SetupServices::SetupServices;

  std::string SetupDir;    // the program's folder, with its last backslash
  std::string StartDir;    // the current directory at start
  std::string WindowsDir;  // without a trailing backslash
  std::string Argument;    // the command-line argument (source folder), may be empty
  SetupSettings settings;
  bool OverwriteAll = false;

  bool InstallMode() const { return settings.SpaceNeed != 0; }
  bool UninstallMode() const { return settings.SpaceNeed == 0; }

  // Program start, step 1 and 2: SetupDir from the program's DOS path,
  // StartDir from the current directory, which becomes current.
  void Start(const std::string& program_path, const std::string& current_dir);
};

}  // namespace setup
