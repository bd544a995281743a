// The services the installer runs on for its whole run, handed by reference
// to whatever uses them: the environment, the front end's boxes, program
// start, the raw DDE transport, the tick counter, the message loop of a box
// and the program's end. The environment's classes are only named here.
#pragma once

#include <cstdint>
#include <functional>

namespace win {
class Env;
class ProgramStarter;
class DdeWindows;
}  // namespace win

namespace shell {
class Ui;
}

namespace setup {

class SetupServices {
 public:
  SetupServices(win::Env& env, shell::Ui& ui, win::ProgramStarter& starter)
      : env(env), ui(ui), starter(starter) {}
  SetupServices(const SetupServices&) = delete;
  SetupServices& operator=(const SetupServices&) = delete;

  win::Env& env;
  shell::Ui& ui;
  win::ProgramStarter& starter;
  // The raw DDE conversation's transport; none means Program Manager never
  // answers.
  win::DdeWindows* dde = nullptr;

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
};

}  // namespace setup
