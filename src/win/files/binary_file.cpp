/*
 * Unbuffered access to one host file through a descriptor the object owns. Each open function
 * closes the previous file first, then lets OpenHost fill fd_ and keeps the result in last_error_.
 * Read and Write go on from the current file position and return -1 on failure, with the reason in
 * last_error_.
 */
#include "win/files/binary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "win/files/errors.h"
#include "win/files/host_file_posix.h"

namespace win {

using detail::OpenHost;

BinaryFile::~BinaryFile() { Close(); }

BinaryFile::BinaryFile(BinaryFile&& other) noexcept
    : fd_(other.fd_), last_error_(other.last_error_) {
  // Otherwise both destructors would close the same descriptor number.
  other.fd_ = -1;
}

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
  if (this != &other) {
    // The old descriptor must go before fd_ is overwritten, or it would leak.
    Close();
    fd_ = other.fd_;
    last_error_ = other.last_error_;
    other.fd_ = -1;
  }
  return *this;
}

int BinaryFile::OpenRead(const Env& env, const std::string& dos_path) {
  Close();
  struct stat opened;
  last_error_ = OpenHost(env, dos_path, O_RDONLY, fd_, &opened);
  // The order of the test matters: opened is looked at only after a successful open.
  read_only_when_opened_ = last_error_ == kNoError && detail::NoWriteBits(opened);
  return last_error_;
}

int BinaryFile::OpenReadWrite(const Env& env, const std::string& dos_path) {
  Close();
  return last_error_ = OpenHost(env, dos_path, O_RDWR, fd_);
}

int BinaryFile::Create(const Env& env, const std::string& dos_path) {
  Close();
  // An existing file is emptied at once, and O_NOFOLLOW refuses a symbolic link as the last part
  // of the path.
  return last_error_ = OpenHost(env, dos_path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, fd_);
}

int BinaryFile::CreateNew(const Env& env, const std::string& dos_path) {
  Close();
  // O_EXCL makes the open fail when the name is taken, so existing content is never touched.
  return last_error_ = OpenHost(env, dos_path, O_WRONLY | O_CREAT | O_EXCL, fd_);
}

long BinaryFile::Read(void* buffer, long count) {
  if (fd_ < 0) {
    last_error_ = kInvalidHandle;
    return -1;
  }
  // Only regular files are opened, so one read gives count bytes or all that
  // is left.
  for (;;) {
    ssize_t n = ::read(fd_, buffer, static_cast<size_t>(count));
    // Zero means the end of the file, not an error, and last_error_ keeps its earlier value.
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    last_error_ = errno == EISDIR ? kAccessDenied : kReadFault;
    return -1;
  }
}

long BinaryFile::Write(const void* buffer, long count) {
  if (fd_ < 0) {
    last_error_ = kInvalidHandle;
    return -1;
  }
  long total = 0;
  while (total < count) {
    ssize_t n =
        ::write(fd_, static_cast<const char*>(buffer) + total, static_cast<size_t>(count - total));
    if (n < 0) {
      if (errno == EINTR) continue;
      last_error_ = DosErrorFromErrno(errno);
      return -1;
    }
    if (n == 0) {
      last_error_ = kDiskFull;
      return -1;
    }
    // A short write continues where it stopped: if 4 of 10 bytes went out, the next call offers
    // the remaining 6.
    total += n;
  }
  return total;
}

bool BinaryFile::Seek(int64_t offset) {
  return fd_ >= 0 && ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

int64_t BinaryFile::Size() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

void BinaryFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  // Marks the object closed, so a second Close does nothing.
  fd_ = -1;
}

}  // namespace win
