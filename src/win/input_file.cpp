/*
 * Copies a file into a string in 64 KiB blocks, holding to the byte limit twice: against the size
 * on opening and against the bytes really read.
 */
#include "win/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "win/errors.h"
#include "win/host_file_posix.h"

namespace win {

int ReadWholeFile(const std::filesystem::path& host, std::string& text, int64_t max_bytes) {
  text.clear();
  int fd = -1;
  if (int rc = detail::OpenRegular(host, O_RDONLY, fd); rc != kNoError) return rc;
  struct stat st;
  int rc = kNoError;
  // Refuses an oversized file before the first read; a failed fstat leaves the limit to the loop.
  if (::fstat(fd, &st) == 0 && st.st_size > max_bytes) rc = kNotEnoughMemory;
  char buf[65536];
  while (rc == kNoError) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      rc = kReadFault;
      break;
    }
    if (n == 0) break;
    // The file may grow while it is read.
    if (static_cast<int64_t>(text.size()) + n > max_bytes) {
      rc = kNotEnoughMemory;
      break;
    }
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  // A failed read hands back no partial text.
  if (rc != kNoError) text.clear();
  return rc;
}

}  // namespace win
