// surfkeep-notepad: the NOTEPAD.EXE of the environment. It opens its one file
// argument, a DOS path (relative to the folder it was started in), in the
// desktop's text viewer: xdg-open, or the program named by
// SURFKEEP_OPEN_WITH, run with the host path as its only argument and never
// through a shell. When no viewer opens it, the text is shown in a small
// read-only window of its own. A file that cannot be read, or a text that
// cannot be shown at all, is told to the starter as a program that could not
// start (WinExec's code 2, or 31: nothing to show it with).
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "win/paths/env.h"
#include "win/programs/program_ready.h"
#include "win/programs/program_start.h"

#ifdef SURFKEEP_NOTEPAD_WINDOW
#include <QApplication>
#include <QFontDatabase>
#include <QPlainTextEdit>

#include "gui/ansi_text.h"
#endif

extern char** environ;

namespace {

// Runs the viewer on the file; true when it ended well.
bool OpenInViewer(const std::string& file) {
  const char* with = std::getenv("SURFKEEP_OPEN_WITH");
  std::string program = with != nullptr && with[0] != '\0' ? with : "xdg-open";
  std::string arg = file;
  char* args[] = {program.data(), arg.data(), nullptr};
  pid_t pid;
  int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, args, environ);
  if (rc != 0) {
    std::fprintf(stderr, "NOTEPAD.EXE: cannot run %s: %s\n", program.c_str(), std::strerror(rc));
    return false;
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

#ifdef SURFKEEP_NOTEPAD_WINDOW
// Whether a window can be shown at all.
bool HasDisplay() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = std::getenv(name);
    if (v != nullptr && v[0] != '\0') return true;
  }
  return false;
}
#endif

// Shows the text read-only until the window is closed; false when no window
// can be shown.
bool ShowInWindow(int argc, char** argv, const std::filesystem::path& host,
                  const std::string& bytes) {
#ifdef SURFKEEP_NOTEPAD_WINDOW
  if (!HasDisplay()) return false;
  QApplication app(argc, argv);
  QPlainTextEdit view;
  view.setReadOnly(true);
  view.setLineWrapMode(QPlainTextEdit::NoWrap);
  view.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  view.setPlainText(gui::FromAnsiLines(bytes));
  view.setWindowTitle(QString::fromStdString(host.filename().string()) +
                      QStringLiteral(" - Notepad"));
  view.resize(640, 420);
  view.show();
  win::AnnounceReady();
  app.exec();
  return true;
#else
  (void)argc;
  (void)argv;
  (void)host;
  (void)bytes;
  return false;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '\0') {
    std::fprintf(stderr, "usage: NOTEPAD.EXE FILE\n");
    return 2;
  }
  win::Env env(win::Env::DefaultPrefix());
  std::error_code ec;
  std::string here = env.FromHost(std::filesystem::current_path(ec));
  if (!here.empty()) env.ChDir(here);
  std::filesystem::path host = env.ToHost(argv[1]);
  if (host.empty()) {
    std::fprintf(stderr, "NOTEPAD.EXE: no such drive: %s\n", argv[1]);
    win::AnnounceNotStarted(win::kExecPathNotFound);
    return 1;
  }
  // The viewer gets the file's real path, not the path through the drive link.
  std::filesystem::path real = std::filesystem::weakly_canonical(host, ec);
  if (!ec) host = real;
  std::ifstream in(host, std::ios::binary);
  if (!std::filesystem::is_regular_file(host, ec) || !in) {
    std::fprintf(stderr, "NOTEPAD.EXE: cannot read %s\n", host.c_str());
    win::AnnounceNotStarted(win::kExecFileNotFound);
    return 1;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  if (OpenInViewer(host.string())) return 0;
  if (ShowInWindow(argc, argv, host, bytes)) return 0;
  std::fprintf(stderr, "NOTEPAD.EXE: nothing can show %s\n", host.c_str());
  win::AnnounceNotStarted(win::kExecGeneralFailure);
  return 1;
}
