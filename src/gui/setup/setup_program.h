// The installer's window program: its command line, the objects that live
// for the whole run (environment, front end, program start, DDE, the dialog
// and its view) and the start-up up to the message loop.
//
//   surfkeep-setup [--prefix DIR] [--program DOSPATH] [--cwd DOSPATH]
//                  [--answer yes|no|cancel]... [ARG1]
//
// With --answer every box is answered at once (questions in order, then
// Cancel or No), for runs without a user.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/qt_ui.h"
#include "gui/reaping_starter.h"
#include "gui/setup/setup_view.h"
#include "setup/setup_app.h"
#include "setup/setup_dialog.h"
#include "win/dde/dde_window_socket.h"
#include "win/paths/env.h"
#include "win/programs/program_start.h"

namespace gui {

struct SetupOptions {
  std::string prefix, program, cwd, argument;
  std::deque<int> answers;
  bool answering = false;
};

// Returns an empty text, or what is wrong with the command line.
std::string ParseSetupOptions(const std::vector<std::string>& words, SetupOptions& options);

// The current folder at start when --cwd is not given: the folder of the
// setup program, as a desktop starts a program from its medium.
std::string StartFolder(const std::string& program);

class SetupProgram {
 public:
  // self: the host path of the running binary.
  SetupProgram(SetupOptions options, std::filesystem::path self);
  ~SetupProgram();

  // Program start and the set-up of the main window. True when the window
  // stays open for the message loop; false when the run has ended already
  // (an uninstall done or declined and closed).
  bool Start();

  setup::SetupApp& app() { return *app_; }
  setup::TSetupDialog& dialog() { return *dialog_; }
  SetupView& view() { return *view_; }

  // Told of the program's end by a fatal box (SetupFatalBox) before its
  // shell::ProgramEnded unwinds: the event loops end with the code. Tests
  // replace it.
  std::function<void(int)> terminate;

 private:
  SetupOptions options_;
  std::filesystem::path self_;
  win::Env env_;
  QtUi ui_;
  std::unique_ptr<win::HostProgramStarter> host_starter_;
  std::unique_ptr<ReapingStarter> starter_;
  std::unique_ptr<win::SocketDdeWindows> dde_;
  std::unique_ptr<setup::SetupApp> app_;
  std::unique_ptr<setup::TSetupDialog> dialog_;
  std::unique_ptr<SetupView> view_;
};

}  // namespace gui
