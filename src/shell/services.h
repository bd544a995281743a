// The services a program runs on, handed by reference to whatever uses them:
// the environment, the front end's boxes and progress window, the clipboard,
// program start, DDE, the registry, help, the trace and the program's end.
// They last the whole run of the program. The environment's classes are only
// named here, so that a change inside win/ recompiles what uses it and little
// else.
#pragma once

#include <functional>
#include <string>

#include "shell/trace.h"
#include "shell/wait_dlg.h"

namespace win {
class Env;
class Clipboard;
class ProgramStarter;
class DdeClient;
class Registry;
class Help;
class TextFile;
struct HostServices;
}  // namespace win

namespace shell {

class Ui;

// Thrown by a fatal box: it unwinds to the front end's main, which ends the
// program with the code, so that every destructor on the way runs.
struct ProgramEnded {
  int code;
};

// What the hand-overs to Navigator keep between commands. Neither is saved:
// both last the program's run.
struct NavigatorLinkState {
  // True while a hand-over's DDE conversation with Navigator is open; a
  // hand-over asked for meanwhile does nothing.
  bool DdeLinkOpen = false;
  // Navigator's cache verification was switched (SetCacheVerification) and is
  // to be put back when the program ends.
  bool VerifyChanged = false;
};

class Services {
 public:
  Services(win::Env& env, Ui& ui, win::Clipboard& clipboard)
      : env(env), ui(ui), clipboard(clipboard), wait(ui) {}
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  win::Env& env;
  Ui& ui;
  win::Clipboard& clipboard;
  // Services of the environment that some commands need; set by the front end.
  win::ProgramStarter* starter = nullptr;
  win::DdeClient* dde = nullptr;
  win::Registry* registry = nullptr;
  win::Help* help = nullptr;

  // Points starter, dde and registry at these services. They must outlive
  // every use of the Services.
  void UseServices(const win::HostServices& services);

  // The program's folder, ending with a backslash, formed at start-up: the
  // settings file and the program's own pages lie there.
  std::string ProgramDir;

  TWaitDlg wait;  // the ProgressWindow
  Trace trace;
  // Argument 1 holds "!", set at start-up: the program traces every run (each
  // run's own letters, which begin with argument 1, carry the same flag).
  bool TraceMode = false;
  NavigatorLinkState navigator;

  // Error reports shown so far: error boxes and the general error handler's
  // boxes. The command line ends with exit code 3 after any.
  int ErrorReports = 0;

  // Told of the program's end (with its exit code) right before a fatal box
  // throws ProgramEnded: the window program ends its event loops here.
  std::function<void(int)> terminate;

  // The generated page being written (pages::OutputPage sets it while one is
  // open), which the fatal box drops before the program ends.
  win::TextFile* open_page = nullptr;
};

}  // namespace shell
