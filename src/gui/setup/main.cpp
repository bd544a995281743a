// surfkeep-setup: the installer's window program (SETUP.EXE of a
// distribution).
//
//   surfkeep-setup [--prefix DIR] [--program DOSPATH] [--cwd DOSPATH]
//                  [--answer yes|no|cancel]... [ARG1]
#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/setup/setup_program.h"
#include "shell/app.h"
#include "win/programs/signals.h"

namespace {

constexpr const char* kHelp =
    "Usage: surfkeep-setup [--prefix DIR] [--program DOSPATH] [--cwd DOSPATH]"
    " [--answer yes|no|cancel]... [ARG1]\n\n"
    "The Surfkeep installer's window: installs Surfkeep from a distribution medium\n"
    "into the environment, or uninstalls it.\n"
    "  --prefix DIR          the environment (default: $SURFKEEP_PREFIX, else\n"
    "                        ~/.local/share/surfkeep)\n"
    "  --program DOSPATH     the setup program's DOS path (default: this binary's)\n"
    "  --cwd DOSPATH         the current folder at start (default: the setup\n"
    "                        program's folder)\n"
    "  --answer ANSWER       answers the boxes in order, for runs without a user\n"
    "  ARG1                  setup's own command-line argument\n";

}  // namespace

int main(int argc, char** argv) {
  win::SetProgramSignals();
  // Before Qt starts, so that the usage needs no display.
  for (int i = 1; i < argc && std::string(argv[i]) != "--"; ++i) {
    // The scan knows nothing of option values, so --prefix --help prints the usage as well. It
    // stops at --, so with -- --help the word stays as setup's own argument.
    if (std::string(argv[i]) == "--help") {
      std::fputs(kHelp, stdout);
      return 0;
    }
  }
  QApplication qapp(argc, argv);
  // The program's name in argv[0] is left out. QApplication has by now taken the options meant for
  // Qt out of argv and lowered argc, so the parser does not reject them.
  std::vector<std::string> words(argv + 1, argv + argc);
  gui::SetupOptions options;
  std::string error = gui::ParseSetupOptions(words, options);
  if (!error.empty()) {
    std::fprintf(stderr,
                 "surfkeep-setup: %s\nusage: surfkeep-setup [--prefix DIR] [--program DOSPATH]"
                 " [--cwd DOSPATH] [--answer yes|no|cancel]... [ARG1]\n",
                 error.c_str());
    return 2;
  }
  std::error_code ec;
  try {
    // With an error code passed, an unreadable link yields an empty path instead of an exception.
    // The program object lives inside the try block, so its widgets are gone before qapp,
    // whichever way main is left.
    gui::SetupProgram program(options, std::filesystem::read_symlink("/proc/self/exe", ec));
    // The dialog closed during its set-up, so no window is left whose closing could end the event
    // loop.
    if (!program.Start()) return 0;
    QObject::connect(&qapp, &QApplication::lastWindowClosed, &qapp, &QApplication::quit);
    return qapp.exec();
  } catch (const shell::ProgramEnded& e) {
    return e.code;  // a fatal box before the event loop ran
  }
}
