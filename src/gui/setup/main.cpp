// surfkeep-setup: the installer's window program (SETUP.EXE of a
// distribution).
//
//   surfkeep-setup [--prefix DIR] [--program DOSPATH] [--cwd DOSPATH]
//                  [--answer yes|no|cancel]... [ARG1]
//
// With --answer every box is answered at once (questions in order, then
// Cancel or No), for runs without a user.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>

#include "gui/qt_ui.h"
#include "gui/reaping_starter.h"
#include "gui/setup/setup_view.h"
#include "setup/setup_app.h"
#include "setup/setup_dialog.h"
#include "win/dde_socket.h"
#include "win/dde_window_socket.h"
#include "win/env.h"
#include "win/program_start.h"
#include "win/standin_start.h"

namespace {

constexpr int kProgmanIdleSeconds = 900;

constexpr const char* kHelp =
    "Usage: surfkeep-setup [--prefix DIR] [--program DOSPATH] [--cwd DOSPATH]"
    " [--answer yes|no|cancel]... [ARG1]\n\n"
    "The Surfkeep installer's window: installs Surfkeep from a distribution medium\n"
    "into the environment, or uninstalls it.\n"
    "  --prefix DIR          the environment (default: $SURFKEEP_PREFIX, else\n"
    "                        ~/.local/share/surfkeep)\n"
    "  --program DOSPATH     the setup program's DOS path (default: this binary's)\n"
    "  --cwd DOSPATH         the current folder at start (default: the host's)\n"
    "  --answer ANSWER       answers the boxes in order, for runs without a user\n"
    "  ARG1                  setup's own command-line argument\n";

int Usage(const std::string& message) {
  std::fprintf(stderr,
               "surfkeep-setup: %s\nusage: surfkeep-setup [--prefix DIR] [--program DOSPATH]"
               " [--cwd DOSPATH] [--answer yes|no|cancel]... [ARG1]\n",
               message.c_str());
  return 2;
}

QMessageBox::StandardButton ButtonOf(int answer) {
  switch (answer) {
    case shell::IdYes:
      return QMessageBox::Yes;
    case shell::IdNo:
      return QMessageBox::No;
    case shell::IdCancel:
      return QMessageBox::Cancel;
    default:
      return QMessageBox::Ok;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Before Qt starts, so that the usage needs no display.
  for (int i = 1; i < argc && std::string(argv[i]) != "--"; ++i) {
    if (std::string(argv[i]) == "--help") {
      std::fputs(kHelp, stdout);
      return 0;
    }
  }
  QApplication qapp(argc, argv);
  std::string prefix, program, cwd, argument;
  std::deque<int> answers;
  bool answering = false, has_argument = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--prefix") {
      if (!value(prefix)) return Usage("--prefix needs a folder");
    } else if (a == "--program") {
      if (!value(program)) return Usage("--program needs a DOS path");
    } else if (a == "--cwd") {
      if (!value(cwd)) return Usage("--cwd needs a DOS path");
    } else if (a == "--answer") {
      if (!value(v) || (v != "yes" && v != "no" && v != "cancel")) {
        return Usage("--answer takes yes, no or cancel");
      }
      answers.push_back(v == "yes" ? shell::IdYes : v == "no" ? shell::IdNo : shell::IdCancel);
      answering = true;
    } else if (!has_argument && (a.empty() || a[0] != '-' || a == "--")) {
      if (a == "--") {
        if (i + 1 < argc) argument = argv[++i];
      } else {
        argument = a;
      }
      has_argument = true;
    } else {
      return Usage("unknown option " + a);
    }
  }
  win::Env env(prefix.empty() ? win::Env::DefaultPrefix() : std::filesystem::path(prefix));
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (program.empty()) program = env.FromHost(self);
  // Nothing serves PROGMAN: Program Manager's stand-in is started (the
  // build tree's when no other is found). It ends when idle, long enough
  // after the set-up for a user to fill in the window.
  win::ServeProgmanOnDemand(env, self, SURFKEEP_PROGMAN_BUILD, kProgmanIdleSeconds);
  if (cwd.empty()) cwd = env.FromHost(std::filesystem::current_path(ec));
  gui::QtUi ui;
  if (answering) {
    ui.before_box = [&answers](QMessageBox& box) {
      QMessageBox::StandardButtons offered = box.standardButtons();
      QMessageBox::StandardButton pick = QMessageBox::Ok;
      if (!(offered & QMessageBox::Ok)) {
        pick = offered & QMessageBox::Cancel ? QMessageBox::Cancel : QMessageBox::No;
        if (!answers.empty()) {
          QMessageBox::StandardButton wanted = ButtonOf(answers.front());
          answers.pop_front();
          if (offered & wanted) pick = wanted;
        }
      }
      QTimer::singleShot(0, &box, [&box, pick] {
        if (QAbstractButton* b = box.button(pick)) b->click();
      });
    };
  }
  size_t cut = program.rfind('\\');
  win::HostProgramStarter host_starter(env, cut == std::string::npos ? "" : program.substr(0, cut));
  // Started programs that end are collected from the event loop.
  gui::ReapingStarter starter(host_starter);
  win::SocketDdeWindows dde(win::DdeDir(env.Prefix()));
  setup::SetupApp app(env, ui, starter);
  app.dde = &dde;
  app.Argument = argument;
  app.terminate = [](int code) { std::exit(code); };
  app.Start(program, cwd);
  setup::TSetupDialog dialog(app);
  gui::SetupView view(dialog);
  ui.SetOwner(&view);
  dialog.SetUp();
  if (dialog.Closed()) return 0;
  if (!view.isVisible()) view.show();
  QObject::connect(&qapp, &QApplication::lastWindowClosed, &qapp, &QApplication::quit);
  return qapp.exec();
}
