/*
 * Reports readiness on stdout and, when the environment names a descriptor, on that pipe.
 */
#include "win/program_ready.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace win {

void AnnounceReady() {
  std::printf("ready\n");
  std::fflush(stdout);
  if (const char* fd_text = std::getenv("SURFKEEP_READY_FD"); fd_text != nullptr) {
    int fd = std::atoi(fd_text);
    // Leaves the standard streams alone, and also the 0 that atoi gives for text without a number.
    if (fd > 2 && ::fcntl(fd, F_GETFD) >= 0) {
      ssize_t r = ::write(fd, "1", 1);
      (void)r;
      ::close(fd);
    }
    ::unsetenv("SURFKEEP_READY_FD");
  }
}

}  // namespace win
