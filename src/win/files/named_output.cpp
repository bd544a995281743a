#include "win/files/named_output.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "win/files/errors.h"

namespace fs = std::filesystem;

namespace win {

namespace {

// While it lives, a write into a pipe whose reader went away fails with EPIPE
// instead of raising the signal that would end the program.
class PipeSignalHeld {
 public:
  PipeSignalHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    was_pending_ = ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    ::pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~PipeSignalHeld() {
    if (!was_pending_) {
      // The signal a failed write raised is taken here, not delivered later.
      const timespec now{0, 0};
      while (::sigtimedwait(&pipe_, nullptr, &now) == SIGPIPE) {
      }
    }
    ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

 private:
  sigset_t pipe_;
  sigset_t old_;
  bool was_pending_ = false;
};

// Whether path names one of the program's open descriptors: it lies in /proc
// or a link on the way to what it names leads there (/dev/stdout,
// /dev/stderr, /dev/fd/N). Such a name is written into as it is, even where
// it leads to a regular file, so the link in /dev is never replaced.
bool NamesDescriptor(fs::path path) {
  constexpr int kMaxHops = 40;
  for (int hop = 0; hop < kMaxHops; ++hop) {
    std::error_code ec;
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const std::string real = fs::canonical(folder, ec).string();
    if (ec) return false;
    if (real == "/proc" || real.starts_with("/proc/")) return true;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
    const fs::path next = fs::read_symlink(path, ec);
    if (ec) return false;
    path = next.is_absolute() ? next : folder / next;
  }
  return false;
}

// The reason for a DOS error of the atomic writer.
std::string ErrorText(int rc) {
  if (rc == kDiskFull) return "the disk is full";
  if (rc == kTooManyOpenFiles) return "too many open files";
  return "error " + std::to_string(rc);
}

}  // namespace

NamedOutput::~NamedOutput() { Discard(); }

int NamedOutput::Fail(int rc, const std::string& reason) {
  Discard();
  problem_ = target_.string() + " cannot be written: " + reason;
  return rc;
}

int NamedOutput::FailErrno(int err) {
  if (err == ENOSPC || err == EFBIG || err == EDQUOT) return Fail(kDiskFull, "the disk is full");
  return Fail(DosErrorFromErrno(err), std::strerror(err));
}

int NamedOutput::Open(const fs::path& target) {
  Discard();
  target_ = target;
  problem_.clear();
  const std::string name = target.filename().string();
  if (name.empty() || name == "." || name == "..") return Fail(kPathNotFound, "it is a folder");
  struct stat st;
  if (NamesDescriptor(target)) {
    if (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      return Fail(kAccessDenied, "it is a folder");
    const int rc = OpenInPlace(/*regular_too=*/true);
    return rc == kNoError && direct_fd_ < 0 ? Fail(kAccessDenied, "access denied") : rc;
  }
  if (::stat(target.c_str(), &st) != 0) {
    const int err = errno;
    // Missing (or a link to nothing): a new file, where the folder exists.
    if (err == ENOTDIR) return Fail(kPathNotFound, "its folder does not exist");
    if (err != ENOENT) return FailErrno(err);
  } else if (S_ISDIR(st.st_mode)) {
    return Fail(kAccessDenied, "it is a folder");
  } else if (S_ISSOCK(st.st_mode)) {
    return Fail(kAccessDenied, "it is a socket");
  } else if (!S_ISREG(st.st_mode)) {
    const int rc = OpenInPlace(/*regular_too=*/false);
    // Anything but a regular file is written into as it is; one that has
    // become a regular file meanwhile is replaced whole like any other.
    if (rc != kNoError || direct_fd_ >= 0) return rc;
  }
  const int rc = file_.Create(target);
  if (rc == kNoError) return kNoError;
  if (rc == kPathNotFound) return Fail(rc, "its folder does not exist");
  if (rc == kAccessDenied) {
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0)
      return Fail(rc, "it is read-only");
    if (::access(target.parent_path().empty() ? "." : target.parent_path().c_str(), W_OK) != 0)
      return Fail(rc, "its folder cannot be written");
    return Fail(rc, "access denied");
  }
  return Fail(rc, ErrorText(rc));
}

int NamedOutput::OpenInPlace(bool regular_too) {
  // Not created, not emptied (a descriptor's file is added to at its end); a
  // FIFO without a reader does not keep the open waiting (ENXIO), and a
  // terminal does not become the controlling one.
  const int fd = ::open(target_.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    if (err == ENXIO) {
      struct stat st;
      if (::stat(target_.c_str(), &st) == 0 && S_ISFIFO(st.st_mode))
        return Fail(kAccessDenied, "it is a FIFO that no program reads");
    }
    return FailErrno(err);
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || (S_ISREG(st.st_mode) && !regular_too)) {
    ::close(fd);
    return kNoError;
  }
  // Written in blocking mode: a FIFO whose reader is slow is waited for.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  direct_fd_ = fd;
  return kNoError;
}

int NamedOutput::Write(std::string_view data) {
  const int out = fd();
  if (out < 0) return kInvalidHandle;
  PipeSignalHeld held;
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(out, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return FailErrno(errno);
    }
    if (n == 0) return FailErrno(ENOSPC);
    done += static_cast<size_t>(n);
  }
  return kNoError;
}

int NamedOutput::Commit() {
  if (direct_fd_ >= 0) {
    const int fd = direct_fd_;
    direct_fd_ = -1;
    if (::close(fd) != 0) return FailErrno(errno);
    return kNoError;
  }
  if (!file_.IsOpen()) return kInvalidHandle;
  const int rc = file_.Commit();
  if (rc == kNoError) return kNoError;
  if (rc == kAccessDenied) return Fail(rc, "something that is not a file took its name");
  return Fail(rc, ErrorText(rc));
}

void NamedOutput::Discard() {
  if (direct_fd_ >= 0) ::close(direct_fd_);
  direct_fd_ = -1;
  file_.Discard();
}

int WriteNamedOutput(const fs::path& target, std::string_view data, std::string* problem) {
  NamedOutput out;
  int rc = out.Open(target);
  if (rc == kNoError) rc = out.Write(data);
  if (rc == kNoError) rc = out.Commit();
  if (problem != nullptr) *problem = out.Problem();
  return rc;
}

}  // namespace win
