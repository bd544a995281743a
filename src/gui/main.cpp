// surfkeep: the main program with its window.
//
//   surfkeep [--prefix DIR] [--program-dir DOSPATH] [--] [ARG1 [ARG2 [ARG3 [ARG4]]]]
#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/program.h"

int main(int argc, char** argv) {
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
  gui::GuiProgram program(options, exe);
  if (int rc = program.Start()) return rc;
  program.Show();
  return qt.exec();
}
