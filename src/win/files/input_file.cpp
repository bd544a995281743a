#include "win/files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "win/files/errors.h"
#include "win/files/host_file_posix.h"

namespace win {

int ReadOpenedFile(int fd, const struct stat& st, std::string& text, int64_t max_bytes) {
  text.clear();
  if (st.st_size > max_bytes) return kNotEnoughMemory;
  // The size it had when opened and one byte more: a regular file reads
  // short only at its end, so one read gives the whole of it and tells so.
  size_t want = static_cast<size_t>(st.st_size) + 1;
  while (true) {
    const size_t at = text.size();
    text.resize(at + want);
    const ssize_t n = ::read(fd, text.data() + at, want);
    text.resize(at + static_cast<size_t>(n < 0 ? 0 : n));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      text.clear();
      return kReadFault;
    }
    // The file may grow while it is read.
    if (static_cast<int64_t>(text.size()) > max_bytes) {
      text.clear();
      return kNotEnoughMemory;
    }
    if (static_cast<size_t>(n) < want) return kNoError;
    want = 65536;
  }
}

int ReadWholeFile(const std::filesystem::path& host, std::string& text, int64_t max_bytes) {
  text.clear();
  int fd = -1;
  if (int rc = detail::OpenRegular(host, O_RDONLY, fd); rc != kNoError) return rc;
  struct stat st {};
  if (::fstat(fd, &st) != 0) st.st_size = 0;
  const int rc = ReadOpenedFile(fd, st, text, max_bytes);
  ::close(fd);
  return rc;
}

}  // namespace win
