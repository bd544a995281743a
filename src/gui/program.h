// The GUI program: its command line, the start-up in its order, and the
// objects that live for the whole run (environment, front end, services,
// forms and their views).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "forms/main_win.h"
#include "forms/startup.h"
#include "gui/about_view.h"
#include "gui/configure_view.h"
#include "gui/desktop_clipboard.h"
#include "gui/help_window.h"
#include "gui/main_view.h"
#include "gui/options_view.h"
#include "gui/qt_ui.h"
#include "gui/reaping_starter.h"
#include "gui/save_view.h"
#include "gui/wait_view.h"
#include "shell/app.h"
#include "win/paths/env.h"
#include "win/stores/help.h"

namespace gui {

//   surfkeep [--prefix DIR] [--program-dir DOSPATH] [--] [ARG1 [ARG2 [ARG3 [ARG4]]]]
struct GuiOptions {
  std::string prefix;
  std::string program_dir;
  std::vector<std::string> args;  // the program's positional arguments
};

// Returns an empty text, or what is wrong with the command line.
std::string ParseGuiOptions(const std::vector<std::string>& words, GuiOptions& options);

class GuiProgram {
 public:
  // exe: the host path of the running binary (ProgramDir and the shipped
  // files come from it unless options name a program folder).
  GuiProgram(const GuiOptions& options, std::filesystem::path exe);
  ~GuiProgram();

  // Start-up up to the message loop: the trace flag, ProgramDir, the icon
  // file, the application's title and help file, the windows in their order
  // (the main window's creation loads the settings). Returns 0, or the exit
  // code when the program cannot start. Shows nothing yet.
  int Start();
  // Shows the main window (the only one shown at start).
  void Show();

  shell::App& app() { return app_; }
  QtUi& ui() { return ui_; }
  forms::TMainWin& main_win() { return *main_win_; }
  MainView* main_view() { return main_view_.get(); }
  AboutView* about_view() { return about_view_.get(); }
  OptionsView* options_view() { return options_view_.get(); }
  ConfigureView* configure_view() { return configure_view_.get(); }
  SaveView* save_view() { return save_view_.get(); }
  WaitView* wait_view() { return wait_view_.get(); }
  HelpWindow& help_window() { return help_window_; }

 private:
  GuiOptions options_;
  std::filesystem::path exe_;
  win::Env env_;
  QtUi ui_;
  DesktopClipboard clipboard_;
  shell::App app_;
  HelpWindow help_window_;
  std::unique_ptr<forms::ProgramServices> services_;
  std::unique_ptr<ReapingStarter> starter_;
  std::unique_ptr<forms::TMainWin> main_win_;
  std::unique_ptr<MainView> main_view_;
  std::unique_ptr<AboutView> about_view_;
  std::unique_ptr<OptionsView> options_view_;
  std::unique_ptr<ConfigureView> configure_view_;
  std::unique_ptr<SaveView> save_view_;
  std::unique_ptr<WaitView> wait_view_;
};

}  // namespace gui
