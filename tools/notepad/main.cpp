// surfkeep-notepad: the NOTEPAD.EXE of the environment. It opens its one file
// argument, a DOS path (relative to the folder it was started in), in the
// desktop's text editor: xdg-open, or the program named by
// SURFKEEP_OPEN_WITH, run with the host path as its only argument and never
// through a shell.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "win/env.h"

extern char** environ;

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
    return 1;
  }
  // The editor gets the file's real path, not the path through the drive link.
  std::filesystem::path real = std::filesystem::weakly_canonical(host, ec);
  if (!ec) host = real;
  const char* with = std::getenv("SURFKEEP_OPEN_WITH");
  std::string program = with != nullptr && with[0] != '\0' ? with : "xdg-open";
  std::string file = host.string();
  char* args[] = {program.data(), file.data(), nullptr};
  pid_t pid;
  int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, args, environ);
  if (rc != 0) {
    std::fprintf(stderr, "NOTEPAD.EXE: cannot run %s: %s\n", program.c_str(), std::strerror(rc));
    return 1;
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
