#include "win/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <random>

#include "win/errors.h"
#include "win/files.h"

namespace fs = std::filesystem;

namespace win {

WholeFileWriter::~WholeFileWriter() { Abandon(); }

int WholeFileWriter::Open(const Env& env, const std::string& dos_path) {
  Abandon();
  fs::path host = env.ToHost(dos_path);
  if (host.empty() || !host.has_filename()) return kPathNotFound;
  struct stat st;
  if (::stat(host.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return kAccessDenied;
    if ((st.st_mode & 0222) == 0) return kAccessDenied;  // the read-only attribute
  }
  fs::path dir = host.parent_path();
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNotFound;
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path temp = dir / (".~" + std::to_string(rd() % 1000000000u) + ".tmp");
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) {
      fd_ = fd;
      temp_ = temp;
      target_ = host;
      return kNoError;
    }
    if (errno != EEXIST) return DosErrorFromErrno(errno);
  }
  return kAccessDenied;
}

int WholeFileWriter::Write(const void* data, size_t count) {
  if (fd_ < 0) return kInvalidHandle;
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::write(fd_, static_cast<const char*>(data) + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return DosErrorFromErrno(errno);
    }
    if (n == 0) return kDiskFull;
    done += static_cast<size_t>(n);
  }
  return kNoError;
}

int WholeFileWriter::SetDosTime(uint32_t packed) {
  if (fd_ < 0) return kInvalidHandle;
  timespec times[2];
  times[0].tv_sec = times[1].tv_sec = UnpackDosDateTime(packed);
  times[0].tv_nsec = times[1].tv_nsec = 0;
  if (::futimens(fd_, times) != 0) return DosErrorFromErrno(errno);
  return kNoError;
}

int WholeFileWriter::SetModeLike(const fs::path& host_file) {
  if (fd_ < 0) return kInvalidHandle;
  struct stat st;
  if (::stat(host_file.c_str(), &st) != 0) return DosErrorFromErrno(errno);
  if (::fchmod(fd_, (st.st_mode & 0777) | 0200) != 0) return DosErrorFromErrno(errno);
  return kNoError;
}

int WholeFileWriter::Commit() {
  if (fd_ < 0) return kInvalidHandle;
  int fd = fd_;
  fd_ = -1;
  int result = kNoError;
  if (::fsync(fd) != 0 && errno != EINVAL) result = DosErrorFromErrno(errno);
  if (::close(fd) != 0 && result == kNoError) result = DosErrorFromErrno(errno);
  if (result == kNoError) {
    struct stat st;
    if (::stat(target_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      result = kAccessDenied;
    } else if (::rename(temp_.c_str(), target_.c_str()) != 0) {
      result = DosErrorFromErrno(errno);
    }
  }
  if (result != kNoError) ::unlink(temp_.c_str());
  temp_.clear();
  return result;
}

void WholeFileWriter::Abandon() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

int WriteWholeFile(const Env& env, const std::string& dos_path, std::string_view bytes) {
  WholeFileWriter w;
  int r = w.Open(env, dos_path);
  // The first failure skips the remaining steps, and the destructor of w then removes the
  // temporary file.
  if (r == kNoError) r = w.Write(bytes.data(), bytes.size());
  if (r == kNoError) r = w.Commit();
  return r;
}

bool ReadWholeFile(const Env& env, const std::string& dos_path, std::string& out) {
  out.clear();
  fs::path host = env.ToHost(dos_path);
  if (host.empty()) return false;
  int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  char buf[65536];
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return ok;
}

}  // namespace win
