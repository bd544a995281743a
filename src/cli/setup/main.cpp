// surfkeep-setup-cli: the installer without a window. It starts as setup
// starts, sets up its main dialog (so an installed copy uninstalls there),
// then types into the fields or presses a button as the command says.
//
//   surfkeep-setup-cli [--prefix DIR] [--program DOSPATH] [--cwd DOSPATH]
//                      [--answer yes|no|cancel]... COMMAND [command options] [-- ARG1]
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/console_ui.h"
#include "setup/d_main.h"
#include "setup/setup_app.h"
#include "setup/setup_dialog.h"
#include "shell/app.h"
#include "win/dde/dde_socket.h"
#include "win/dde/dde_window_socket.h"
#include "win/paths/env.h"
#include "win/programs/program_start.h"
#include "win/programs/signals.h"
#include "win/programs/standin_start.h"

namespace {

constexpr const char* kUsage =
    "usage: surfkeep-setup-cli [--prefix DIR] [--program DOSPATH] [--cwd DOSPATH]"
    " [--answer yes|no|cancel]... COMMAND [command options] [-- ARG1]\n"
    "commands:\n"
    "  start\n"
    "  install [--path TEXT] [--group TEXT]\n"
    "  readme\n"
    "  uninstall\n"
    "  exit\n";

// Started by setup, Program Manager's stand-in ends soon after setup's
// conversation with it (the group's last commands carried out); a run
// without a window ends within seconds of its last box.
constexpr int kProgmanAfterLastSeconds = 5;
constexpr int kProgmanIdleSeconds = 60;

int UsageError(const std::string& message) {
  std::fprintf(stderr, "surfkeep-setup-cli: %s\n%s", message.c_str(), kUsage);
  return 2;
}

struct Options {
  std::string prefix, program, cwd, command, argument;
  bool has_path = false, has_group = false;
  std::string path, group;
  std::deque<int> answers;
};

// 0, or the exit code of a usage error; -1 after --help.
int Parse(int argc, char** argv, Options& o) {
  int i = 1;
  auto value = [&](std::string& out) {
    if (i + 1 >= argc) return false;
    out = argv[++i];
    return true;
  };
  for (; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help") return -1;
    if (a == "--") {
      if (o.command.empty()) return UsageError("a command comes before --");
      if (i + 1 < argc) o.argument = argv[i + 1];
      if (i + 2 < argc) return UsageError("setup takes one argument after --");
      break;
    }
    if (o.command.empty()) {
      std::string v;
      if (a == "--prefix") {
        if (!value(o.prefix)) return UsageError("--prefix needs a folder");
      } else if (a == "--program") {
        if (!value(o.program)) return UsageError("--program needs a DOS path");
      } else if (a == "--cwd") {
        if (!value(o.cwd)) return UsageError("--cwd needs a DOS path");
      } else if (a == "--answer") {
        if (!value(v)) return UsageError("--answer needs yes, no or cancel");
        int answer = cli::ParseAnswer(v);
        if (answer == 0) return UsageError("--answer takes yes, no or cancel, not " + v);
        o.answers.push_back(answer);
      } else if (a == "start" || a == "install" || a == "readme" || a == "uninstall" ||
                 a == "exit") {
        o.command = a;
      } else {
        return UsageError("unknown option or command: " + a);
      }
    } else if (o.command == "install" && a == "--path") {
      if (!value(o.path)) return UsageError("--path needs a text");
      o.has_path = true;
    } else if (o.command == "install" && a == "--group") {
      if (!value(o.group)) return UsageError("--group needs a text");
      o.has_group = true;
    } else {
      return UsageError("unknown option of " + o.command + ": " + a);
    }
  }
  if (o.command.empty()) return UsageError("no command given");
  return 0;
}

void PrintControlText(int id, const std::string& text) {
  if (id != setup::IdStatusLine && id != setup::IdProgressLine) return;
  std::string line = std::to_string(id) + ": " + text + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

int Run(const Options& o) {
  win::Env env(o.prefix.empty() ? win::Env::DefaultPrefix() : std::filesystem::path(o.prefix));
  if (env.MadeNew()) {
    std::fprintf(stderr, "surfkeep-setup-cli: made a new environment folder %s\n",
                 env.Prefix().c_str());
  }
  std::error_code self_ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", self_ec);
  std::string program = o.program;
  if (program.empty()) program = env.FromHost(self);
  // Nothing serves PROGMAN: Program Manager's stand-in is started (the
  // build tree's when no other is found); it ends when idle.
  win::ServeProgmanOnDemand(env, self, SURFKEEP_PROGMAN_BUILD, kProgmanIdleSeconds,
                            kProgmanAfterLastSeconds);
  std::string cwd = o.cwd;
  if (cwd.empty()) {
    std::error_code ec;
    cwd = env.FromHost(std::filesystem::current_path(ec));
  }
  cli::ConsoleUi ui(o.answers, stderr);
  size_t cut = program.rfind('\\');
  win::HostProgramStarter starter(env, cut == std::string::npos ? "" : program.substr(0, cut));
  win::SocketDdeWindows dde(win::DdeDir(env.Prefix()));
  setup::SetupApp app(env, ui, starter);
  app.dde = &dde;
  app.Argument = o.argument;
  app.Start(program, cwd);
  setup::TSetupDialog dialog(app);
  dialog.on_item_text = PrintControlText;
  // A box a user reads stays open long enough for Program Manager to answer.
  dialog.box_wait_ms = 2000;
  try {
    dialog.SetUp();
    if (!dialog.Closed()) {
      if (o.command == "install") {
        if (o.has_path) dialog.TypeIntoField(setup::IdPathField, o.path);
        if (o.has_group) dialog.TypeIntoField(setup::IdGroupField, o.group);
        dialog.ButtonClicked(setup::IdStartButton);
      } else if (o.command == "readme") {
        dialog.ButtonClicked(setup::IdReadmeButton);
      } else if (o.command == "uninstall") {
        dialog.ButtonClicked(setup::IdUninstallButton);
      } else if (o.command == "exit") {
        dialog.ButtonClicked(setup::IdExitButton);
      }
    }
    dialog.CloseWindow();
  } catch (const shell::ProgramEnded& e) {
    std::fflush(stdout);
    return e.code;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  win::SetProgramSignals();
  Options o;
  int r = Parse(argc, argv, o);
  if (r == -1) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (r != 0) return r;
  return Run(o);
}
