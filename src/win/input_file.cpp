#include "win/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "win/errors.h"

namespace win {

namespace {

int MissingError(const std::filesystem::path& host) {
  struct stat st;
  std::filesystem::path folder = host.parent_path();
  if (folder.empty()) return kFileNotFound;
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNotFound;
  return kFileNotFound;
}

}  // namespace

int OpenInputFile(const std::filesystem::path& host, int flags, int& fd) {
  fd = -1;
  struct stat st;
  // Looked at before the open, so that no device is opened at all.
  if (::stat(host.c_str(), &st) != 0) {
    return errno == ENOENT ? MissingError(host) : DosErrorFromErrno(errno);
  }
  if (!S_ISREG(st.st_mode)) return kAccessDenied;
  // Opened without waiting, and checked again: the name may have changed.
  int f = ::open(host.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (f < 0) return errno == ENOENT ? MissingError(host) : DosErrorFromErrno(errno);
  if (::fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(f);
    return kAccessDenied;
  }
  int fl = ::fcntl(f, F_GETFL);
  if (fl >= 0) ::fcntl(f, F_SETFL, fl & ~O_NONBLOCK);
  fd = f;
  return kNoError;
}

int ReadWholeFile(const std::filesystem::path& host, std::string& text, int64_t max_bytes) {
  text.clear();
  int fd = -1;
  if (int rc = OpenInputFile(host, O_RDONLY, fd); rc != kNoError) return rc;
  struct stat st;
  int rc = kNoError;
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
  if (rc != kNoError) text.clear();
  return rc;
}

}  // namespace win
