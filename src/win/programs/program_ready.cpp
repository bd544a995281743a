/*
 * Reports a program's start to its starter over an inherited pipe; the variable is removed after
 * the first word, so later calls write nothing there.
 */
#include "win/programs/program_ready.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace win {

namespace {

// Writes word on the ready pipe, once, and closes it.
void TellStarter(const std::string& word) {
  if (const char* fd_text = std::getenv("SURFKEEP_READY_FD"); fd_text != nullptr) {
    int fd = std::atoi(fd_text);
    // atoi gives 0 for text without a number, so such a value is ignored like a standard
    // descriptor.
    if (fd > 2 && ::fcntl(fd, F_GETFD) >= 0) {
      ssize_t r = ::write(fd, word.data(), word.size());
      (void)r;
      ::close(fd);
    }
    ::unsetenv("SURFKEEP_READY_FD");
  }
}

}  // namespace

void AnnounceReady() {
  std::printf("ready\n");
  std::fflush(stdout);
  TellStarter("1");
}

void AnnounceNotStarted(int code) {
  if (code < 0 || code >= 32) code = 31;
  TellStarter("E" + std::to_string(code));
}

}  // namespace win
