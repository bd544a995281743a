// surfkeep: the main program with its window.
//
//   surfkeep [--prefix DIR] [--program-dir DOSPATH] [--] [ARG1 [ARG2 [ARG3 [ARG4]]]]
#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/program.h"
#include "shell/app.h"
#include "win/programs/signals.h"

namespace {

constexpr const char* kUsage =
    "Usage: surfkeep [--prefix DIR] [--program-dir DOSPATH] [--] [ARG1 [ARG2 [ARG3 [ARG4]]]]\n\n"
    "The Surfkeep window: index, save and browse Navigator's disk cache.\n"
    "  --prefix DIR           the environment (default: $SURFKEEP_PREFIX, else\n"
    "                         ~/.local/share/surfkeep)\n"
    "  --program-dir DOSPATH  the program folder (default: the binary's folder inside\n"
    "                         the environment, else C:\\SURFKEEP\\)\n"
    "  ARG1                   option letters added to every run (! traces)\n"
    "  ARG2                   Navigator's user folder, or / for none\n"
    "  ARG3, ARG4             save address and local folder of a save run\n";

}  // namespace

int main(int argc, char** argv) {
  win::SetProgramSignals();
  // Before Qt starts, so that the usage needs no display.
  for (int i = 1; i < argc && std::string(argv[i]) != "--"; ++i) {
    if (std::string(argv[i]) == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  QApplication qt(argc, argv);  // takes Qt's own options out of argv
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
  gui::GuiOptions options;
  std::string error = gui::ParseGuiOptions(words, options);
  if (!error.empty()) {
    std::fprintf(stderr, "surfkeep: %s\n", error.c_str());
    std::fprintf(stderr,
                 "usage: surfkeep [--prefix DIR] [--program-dir DOSPATH] [--] "
                 "[ARG1 [ARG2 [ARG3 [ARG4]]]]\n");
    return 2;
  }
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  try {
    gui::GuiProgram program(options, exe);
    if (int rc = program.Start()) return rc;
    program.Show();
    return qt.exec();
  } catch (const shell::ProgramEnded& e) {
    return e.code;  // a fatal box before the event loop ran
  }
}
