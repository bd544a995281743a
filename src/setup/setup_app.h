// The installer's program object: the environment and front end it runs on,
// its settings from SETUP.INI, the folders fixed at start and the few values
// that live for the whole run. Tests make a fresh one for each case.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "shell/ui.h"
#include "win/env.h"

namespace win {
class ProgramStarter;
class DdeWindows;
}  // namespace win

namespace setup {

// Every text setup builds holds at most this many characters.
inline constexpr size_t kMaxText = 255;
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

class SetupApp {
 public:
  SetupApp(win::Env& env, shell::Ui& ui, win::ProgramStarter& starter)
      : env(env), ui(ui), starter(starter) {}

  win::Env& env;
  shell::Ui& ui;
  win::ProgramStarter& starter;
  // The raw DDE conversation's transport; none means Program Manager never
  // answers.
  win::DdeWindows* dde = nullptr;

  std::string SetupDir;    // the program's folder, with its last backslash
  std::string StartDir;    // the current directory at start
  std::string WindowsDir;  // without a trailing backslash
  std::string Argument;    // the command-line argument (source folder), may be empty
  SetupSettings settings;
  bool OverwriteAll = false;

  bool InstallMode() const { return settings.SpaceNeed != 0; }
  bool UninstallMode() const { return settings.SpaceNeed == 0; }

  // The millisecond tick counter (GetTickCount) and what Delay does between
  // two polls of it; tests make both step at once.
  std::function<uint32_t()> tick_count;
  std::function<void()> idle;
  // Free bytes of a drive, -1 when it is not there; the environment's unless
  // a test sets it.
  std::function<int64_t(char drive)> disk_free;
  // The message loop that runs while a message box is shown: the main window
  // handles what was posted to it (DDE acknowledgements). Set by the dialog.
  std::function<void()> box_message_loop;
  // Told of the program's end (with its exit code) right before a fatal box
  // throws shell::ProgramEnded: the window program ends its event loops here.
  std::function<void(int)> terminate;

  // Program start, step 1 and 2: SetupDir from the program's DOS path,
  // StartDir from the current directory, which becomes current.
  void Start(const std::string& program_path, const std::string& current_dir);
};

// Cuts a text to kMaxText characters, as the length-prefixed strings do.
std::string Cut(std::string text);

}  // namespace setup
