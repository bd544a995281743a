// Program-wide settings, paths and option letters, and the settings file
// "Surfkeep.CFG" beside the program.
#pragma once

#include <array>
#include <string>

namespace shell {

class App;

inline constexpr const char* kDefaultOptions = "hfgtasnb";
inline constexpr const char* kSettingsFileName = "Surfkeep.CFG";
inline constexpr const char* kSettingsVersion = "5.00";

// The flags of one run, one per run letter.
struct RunFlagSet {
  bool P = false;      // list pictures
  bool O = false;      // delete existing local files (also set by J)
  bool L = false;      // save mode
  bool R = false;      // follow other links
  bool Trace = false;  // "!"
  bool T = false;      // page titles
  bool A = false;      // addresses
  bool S = false;      // server separation
  bool W = false;      // new window
  bool C = false;      // colored
  bool B = false;      // back paper
  bool M = false;      // move from cache
  bool J = false;      // delete from cache
  bool K = false;      // keep links working: links not saved become web addresses
  bool E = false;      // exact index: read FAT.DB as the database file it is
  bool Q = false;      // host links: the pages' file addresses open in this computer's browsers
  bool V = false;      // records report: cache.csv beside CACHE.HTM at every scan
};

struct Settings {
  std::string ProgramDir;                      // ends with a backslash
  std::string FatPath;                         // "FAT="
  std::string NavigatorExe;                    // "RUN="
  std::string BookmarkFile;                    // "BMF="
  std::string OptionString = kDefaultOptions;  // "OPT="
  bool OptionsChanged = false;
  std::string NavigatorDir;  // formed at the start of every scan
  std::string RunLetters;
  RunFlagSet RunFlags;
  int SortMode = 0;  // 0 unsorted, 1 by server address, 2 by surfing date
  bool TraceMode = false;
  bool VerifyChanged = false;
  // True while a hand-over's DDE conversation with Navigator is open; a
  // hand-over asked for meanwhile does nothing.
  bool DdeLinkOpen = false;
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

bool LoadSettings(App& app);
void SaveSettings(App& app);
bool HasLetter(const App& app, char letter);
void SetLetter(App& app, bool on, char letter);
void ParseRunLetters(App& app, const std::string& letters);
// Forms NavigatorDir from argument 2 or FatPath (called by the scan).
void FormNavigatorDir(App& app);

}  // namespace shell
