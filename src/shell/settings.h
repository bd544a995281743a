// The saved settings: paths and option letters, and the settings file
// "Surfkeep.CFG" beside the program.
#pragma once

#include <array>
#include <string>

namespace shell {

class Services;

inline constexpr const char* kDefaultOptions = "hfgtasnb";
inline constexpr const char* kSettingsFileName = "Surfkeep.CFG";
inline constexpr const char* kSettingsVersion = "5.00";

// What the settings file holds (and reads back), and whether the option
// letters changed since it was last written. The values of one command run
// are not here: see shell/run_letters.h and each command's run value.
struct Settings {
  std::string FatPath;                         // "FAT="
  std::string NavigatorExe;                    // "RUN="
  std::string BookmarkFile;                    // "BMF="
  std::string OptionString = kDefaultOptions;  // "OPT="
  bool OptionsChanged = false;
};

// The four positional command-line arguments. An argument counts as given
// only when it is present and not empty.
struct CommandLine {
  std::array<std::string, 4> args;
  const std::string& Arg(int n) const { return args.at(n - 1); }
  bool Given(int n) const { return !args.at(n - 1).empty(); }
};

// ProgramDir from a DOS path of the program file: characters are removed from
// the end until the last one is a backslash.
std::string ProgramDirFromProgramPath(const std::string& dos_program_path);

// Reads the settings file in services.ProgramDir into settings; true when the
// program is configured.
bool LoadSettings(Services& services, Settings& settings);
// Writes the settings file (WCP= is services.ProgramDir) and clears
// OptionsChanged; ends the program when the file cannot be written.
void SaveSettings(Services& services, Settings& settings);
bool HasLetter(const Settings& settings, char letter);
void SetLetter(Settings& settings, bool on, char letter);

}  // namespace shell
