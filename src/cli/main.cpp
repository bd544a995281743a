// surfkeep-cli: the main program without a window. It starts up as the
// program does, presses one menu entry, and closes the main window.
//
//   surfkeep-cli [options] COMMAND [command options] [-- ARG1 [ARG2 [ARG3 [ARG4]]]]
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/console_ui.h"
#include "forms/startup.h"
#include "shell/app.h"
#include "shell/messages.h"
#include "win/paths/env.h"
#include "win/programs/signals.h"
#include "win/stores/clipboard.h"
#include "win/stores/help.h"

namespace cli {

namespace {

// The stream is a parameter because --help prints the usage on stdout as a normal result, while
// UsageError prints it on stderr. The command lines come from kCommands, so a new row of the table
// shows up here without a change.
void PrintUsage(std::FILE* out) {
  std::fprintf(
      out,
      "usage: surfkeep-cli [--prefix DIR] [--program-dir DOSPATH] [--answer yes|no|cancel]..."
      " [--clipboard FILE] COMMAND [command options] [-- ARG1 [ARG2 [ARG3 [ARG4]]]]\n"
      "exit codes: 0 normal end, 1 after a fatal box, 2 usage error,"
      " 3 the command ended with an error box\n"
      "commands:\n");
  for (const Command& c : kCommands) {
    // A string_view need not end in a zero byte, so name and usage are printed with explicit
    // lengths, which "%.*s" takes as int. A command without options of its own, such as about,
    // gets no trailing space.
    std::fprintf(out, "  %.*s%s%.*s\n", static_cast<int>(c.name.size()), c.name.data(),
                 c.usage.empty() ? "" : " ", static_cast<int>(c.usage.size()), c.usage.data());
  }
}

// ParseOptions' result when the command line asked for the usage only.
constexpr int kUsageShown = -1;

}  // namespace

int UsageError(const std::string& message) {
  std::fprintf(stderr, "surfkeep-cli: %s\n", message.c_str());
  PrintUsage(stderr);
  return 2;
}

void PrintRecordsSummary(const cacheindex::RecordsReportRequest& report) {
  // Summary is filled in by the scan itself, so it is still empty when the scan wrote no report.
  if (report.File.empty() || report.Summary.empty()) return;
  std::fputs((report.Summary + "\n").c_str(), stdout);
  std::fflush(stdout);
}

void AddRunLetters(CommandContext& ctx, const std::string& letters) {
  std::string& first = ctx.app.cmdline.args[0];
  // The letters go in front of what the user gave as ARG1, which main has already copied into
  // args[0]. With ARG1 "x", --exact followed by --host-links gives "ex" and then "qex".
  first = letters + first;
}

namespace {

struct Options {
  std::string prefix;
  std::string program_dir;
  std::deque<int> answers;
  std::string clipboard_file;
  std::string command;
  std::vector<std::string> command_options;
  std::vector<std::string> positional;
};

// Parses the command line; returns 0, the usage error's exit code, or
// kUsageShown after --help.
int ParseOptions(int argc, char** argv, Options& o) {
  int i = 1;
  // Moves the shared index i onto the value, so the loop's own ++i then steps past it. The next
  // word is taken whatever it looks like, even with a leading dash; at the end of the line the
  // result is false and out keeps its content.
  auto value = [&](const char* opt, std::string& out) {
    if (i + 1 >= argc) return false;
    out = argv[++i];
    (void)opt;
    return true;
  };
  // The ++i still runs after the command word is stored, so i ends on the first word behind it.
  // For "--answer yes scan-cache --exact" the command is found at i = 3 and the second loop starts
  // at 4.
  for (; i < argc && o.command.empty(); ++i) {
    std::string a = argv[i];
    std::string v;
    if (a == "--prefix") {
      if (!value("--prefix", o.prefix)) return UsageError("--prefix needs a folder");
    } else if (a == "--program-dir") {
      if (!value("--program-dir", o.program_dir))
        return UsageError("--program-dir needs a DOS path");
    } else if (a == "--answer") {
      if (!value("--answer", v) || ParseAnswer(v) == 0) {
        return UsageError("--answer takes yes, no or cancel");
      }
      o.answers.push_back(ParseAnswer(v));
    } else if (a == "--clipboard") {
      if (!value("--clipboard", o.clipboard_file)) return UsageError("--clipboard needs a file");
    } else if (a == "--help" || a == "-h") {
      PrintUsage(stdout);
      return kUsageShown;
    } else if (a == "--") {
      return UsageError("no command given before --");
    } else if (!a.empty() && a[0] == '-') {
      return UsageError("unknown option " + a);
    } else {
      // An empty word also lands here; it leaves the command empty, so the loop just goes on to
      // the next word.
      o.command = a;
    }
  }
  if (o.command.empty()) return UsageError("no command given");
  for (; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--") {
      // Everything behind the first "--" is positional, including a further "--".
      for (++i; i < argc; ++i) o.positional.push_back(argv[i]);
      break;
    }
    o.command_options.push_back(a);
  }
  // main copies these words into cmdline.args by index without a check of its own, so the limit
  // has to hold here.
  if (o.positional.size() > 4) return UsageError("at most four arguments after --");
  return 0;
}

}  // namespace
}  // namespace cli

int main(int argc, char** argv) {
  win::SetProgramSignals();
  cli::Options o;
  // kUsageShown is nonzero so that it stops the run here, but it must leave the process as exit
  // code 0.
  if (int rc = cli::ParseOptions(argc, argv, o)) return rc == cli::kUsageShown ? 0 : rc;
  // The name is looked up before the environment is set up, so a mistyped command does not make a
  // new folder.
  const cli::Command* found = cli::FindCommand(o.command);
  if (found == nullptr) return cli::UsageError("unknown command " + o.command);

  win::Env env(o.prefix.empty() ? win::Env::DefaultPrefix() : std::filesystem::path(o.prefix));
  if (!env.LayoutError().empty()) {
    std::fprintf(stderr, "surfkeep-cli: %s\n", env.LayoutError().c_str());
    return 1;
  }
  if (env.MadeNew()) {
    std::fprintf(stderr, "surfkeep-cli: made a new environment folder %s\n", env.Prefix().c_str());
  }
  cli::ConsoleUi ui(o.answers, stderr);
  std::unique_ptr<win::Clipboard> clipboard;
  // A clipboard file that cannot be written is said on stderr, and the
  // command's exit code tells it.
  win::FileClipboard* clipboard_file = nullptr;
  if (!o.clipboard_file.empty()) {
    auto file =
        std::make_unique<win::FileClipboard>(o.clipboard_file, [](const std::string& problem) {
          std::fprintf(stderr, "surfkeep-cli: clipboard file %s\n", problem.c_str());
        });
    // The owning pointer has only the base type, so this plain pointer is kept to ask for
    // Failures() at the end. It stays valid because clipboard lives until main returns.
    clipboard_file = file.get();
    clipboard = std::move(file);
  } else {
    clipboard = std::make_unique<win::StreamClipboard>(stdout);
  }
  shell::App app(env, ui, *clipboard);
  // The arguments must be in place before StartUp and before the command, whose AddRunLetters
  // builds on args[0].
  for (size_t k = 0; k < o.positional.size(); ++k) app.cmdline.args[k] = o.positional[k];

  try {
    const std::string error = forms::StartUp(app, o.program_dir, forms::OwnProgramPath());
    if (!error.empty()) {
      std::fprintf(stderr, "surfkeep-cli: %s\n", error.c_str());
      return 2;
    }
    forms::WriteProgramIcon(app);
    win::StreamHelpViewer help_viewer(stdout);  // help pages printed on stdout
    forms::ProgramServices services(app, help_viewer);
    forms::TMainWin main_win(app, services.saving());
    // Nobody can press the button here, so the box prints its text and is closed at once.
    main_win.AboutBox.RunModal = [](forms::TAboutBox& box) {
      std::printf("%s\n", box.Text().c_str());
      std::fflush(stdout);
      box.OkButtonClick();
    };
    cli::CommandContext ctx{app, main_win, o.command_options};
    int rc = 0;
    // FormCreate loads the settings that the command works with, and Close may save them again, so
    // these three steps keep their order.
    shell::RunCommand(app, [&] { main_win.FormCreate(); });
    shell::RunCommand(app, [&] { rc = found->run(ctx); });
    // A usage error ends the run without Close, so the question about saving changed options is
    // not asked.
    if (rc != 0) return rc;
    shell::RunCommand(app, [&] { main_win.Close(); });
  } catch (const shell::ProgramEnded& e) {
    // The code carried by the exception becomes the exit code as it is; the check for error
    // reports below is skipped.
    return e.code;
  }
  // A command that ended with an error report, or whose clipboard text was
  // not written, so that a batch script can tell a failed command from a good
  // one.
  const bool clipboard_failed = clipboard_file != nullptr && clipboard_file->Failures() > 0;
  return app.ErrorReports > 0 || clipboard_failed ? 3 : 0;
}
