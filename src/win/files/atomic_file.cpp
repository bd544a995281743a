#include "win/files/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "win/files/errors.h"
#include "win/files/host_file_posix.h"

namespace win {

namespace {

// Bytes of the target's name kept in the temporary's name, so that the
// temporary stays within the host's name limit.
constexpr size_t kNamePartMax = 96;
constexpr int kNameTries = 64;

// A name for the temporary of target_name: hidden, tied to this process, with
// random bytes so that two writers in one process differ too.
std::string TempNameFor(const std::string& target_name) {
  unsigned long long random = 0;
  if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    random ^= static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
  }
  char tail[64];
  std::snprintf(tail, sizeof tail, ".%ld-%016llx.tmp", static_cast<long>(::getpid()), random);
  return ".~" + target_name.substr(0, kNamePartMax) + tail;
}

// A new file named name in dir, locked before any other process can see it:
// made without a name, locked, then linked under its name (which fails like
// O_EXCL where the name is taken). Where the file system cannot make unnamed
// files, it is created by name and locked at once. Returns the descriptor, or
// -1 with errno.
int CreateLocked(int dir, const std::string& name) {
  int fd = ::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd >= 0) {
    (void)::flock(fd, LOCK_EX);
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, self, dir, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return fd;
    const int err = errno;
    ::close(fd);
    // Without /proc the file is made by name below.
    if (err != ENOENT) {
      errno = err;
      return -1;
    }
  } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    return -1;
  }
  fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd >= 0) (void)::flock(fd, LOCK_EX | LOCK_NB);
  return fd;
}

}  // namespace

namespace detail {

bool IsAtomicTempName(std::string_view name) {
  return name.size() > 6 && name.starts_with(".~") && name.ends_with(".tmp");
}

void RemoveUnlockedFiles(int dir, const std::function<bool(std::string_view)>& wanted,
                         std::vector<std::string>& removed) {
  const int list_fd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (list_fd < 0) return;
  DIR* listing = ::fdopendir(list_fd);
  if (listing == nullptr) {
    ::close(list_fd);
    return;
  }
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(listing)) {
    if (wanted(e->d_name)) names.emplace_back(e->d_name);
  }
  ::closedir(listing);
  for (const std::string& name : names) {
    const int fd =
        ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened, named;
    // A live writer holds its lock; a file that is not the one opened (or not
    // a regular file) stays as well.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino &&
        ::unlinkat(dir, name.c_str(), 0) == 0) {
      removed.push_back(name);
    }
    ::close(fd);
  }
}

}  // namespace detail

AtomicFile::~AtomicFile() { Discard(); }

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : dir_fd_(other.dir_fd_),
      fd_(other.fd_),
      temp_name_(std::move(other.temp_name_)),
      target_name_(std::move(other.target_name_)),
      env_(other.env_),
      target_(std::move(other.target_)) {
  other.env_ = nullptr;
  other.dir_fd_ = -1;
  other.fd_ = -1;
  other.temp_name_.clear();
}

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept {
  if (this != &other) {
    Discard();
    dir_fd_ = other.dir_fd_;
    fd_ = other.fd_;
    temp_name_ = std::move(other.temp_name_);
    target_name_ = std::move(other.target_name_);
    env_ = other.env_;
    target_ = std::move(other.target_);
    other.env_ = nullptr;
    other.dir_fd_ = -1;
    other.fd_ = -1;
    other.temp_name_.clear();
  }
  return *this;
}

void AtomicFile::Reset() {
  if (fd_ >= 0) ::close(fd_);
  if (dir_fd_ >= 0) ::close(dir_fd_);
  fd_ = -1;
  dir_fd_ = -1;
  temp_name_.clear();
  target_name_.clear();
  env_ = nullptr;
  target_.clear();
}

int AtomicFile::Create(const std::filesystem::path& target, bool allow_read_only) {
  Discard();
  stale_removed_ = false;
  target_name_ = target.filename().string();
  if (target_name_.empty() || target_name_ == "." || target_name_ == "..") {
    Reset();
    return kPathNotFound;
  }
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  dir_fd_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd_ < 0) {
    int err = errno;
    Reset();
    return err == ENOENT || err == ENOTDIR ? kPathNotFound : DosErrorFromErrno(err);
  }
  mode_t mode = 0666;
  bool keep_mode = false;
  struct stat own;
  if (::fstatat(dir_fd_, target_name_.c_str(), &own, AT_SYMLINK_NOFOLLOW) == 0) {
    // A device, FIFO or socket under the name is never replaced by a file.
    struct stat st = own;
    const bool seen =
        !S_ISLNK(own.st_mode) || ::fstatat(dir_fd_, target_name_.c_str(), &st, 0) == 0;
    if (detail::IsSpecialFile(own) ||
        (seen && (S_ISDIR(st.st_mode) || (!allow_read_only && (st.st_mode & 0222) == 0)))) {
      Reset();
      return kAccessDenied;
    }
    // The permissions of a file being replaced pass on (not those of a link's
    // target, nor set-id bits).
    if (S_ISREG(own.st_mode)) {
      mode = own.st_mode & 0777;
      keep_mode = true;
    }
  }
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    std::string name = TempNameFor(target_name_);
    const int fd = CreateLocked(dir_fd_, name);
    if (fd < 0) {
      if (errno == EEXIST || errno == EINTR) continue;
      int err = errno;
      Reset();
      return DosErrorFromErrno(err);
    }
    fd_ = fd;
    temp_name_ = std::move(name);
    if (keep_mode) (void)::fchmod(fd_, mode);
    RemoveStaleTemporaries();
    return kNoError;
  }
  Reset();
  return kAlreadyExists;
}

void AtomicFile::RemoveStaleTemporaries() {
  // Temporaries of this target (and of longer names that begin with it) that
  // no writer holds: left by a writer that was killed.
  const std::string prefix = ".~" + target_name_.substr(0, kNamePartMax) + ".";
  std::vector<std::string> removed;
  detail::RemoveUnlockedFiles(
      dir_fd_,
      [&](std::string_view name) {
        return name != temp_name_ && name.starts_with(prefix) && detail::IsAtomicTempName(name);
      },
      removed);
  stale_removed_ = !removed.empty();
}

int AtomicFile::Create(const Env& env, const std::string& dos_path) {
  std::filesystem::path host = env.ToHost(dos_path);
  if (host.empty()) {
    Discard();
    return kPathNotFound;
  }
  const int rc = Create(host);
  // A listing of the folder forgets the temporaries removed.
  if (stale_removed_) env.Listings().Forget(host.parent_path().native());
  if (rc == kNoError) {
    // The committed file joins its folder's listing, if the command keeps one.
    env_ = &env;
    target_ = host;
  }
  return rc;
}

int AtomicFile::Write(std::string_view data) {
  if (fd_ < 0) return kInvalidHandle;
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return DosErrorFromErrno(errno);
    }
    if (n == 0) return kDiskFull;
    done += static_cast<size_t>(n);
  }
  return kNoError;
}

int AtomicFile::Commit(bool replace) {
  if (fd_ < 0) return kInvalidHandle;
  int rc = kNoError;
  // The temporary's lock stays with a second descriptor until it has taken
  // its name: closed unlocked, it would look left behind to another run.
  const int held = ::dup(fd_);
  if (::close(fd_) != 0) rc = DosErrorFromErrno(errno);
  fd_ = -1;
  bool temp_left = true;
  if (rc == kNoError) {
    const char* from = temp_name_.c_str();
    const char* to = target_name_.c_str();
    int r;
    if (replace) {
      // What took the name meanwhile is looked at again: a device, FIFO or
      // socket stays.
      struct stat own;
      if (::fstatat(dir_fd_, to, &own, AT_SYMLINK_NOFOLLOW) == 0 && detail::IsSpecialFile(own)) {
        r = -1;
        errno = EACCES;
      } else {
        r = ::renameat(dir_fd_, from, dir_fd_, to);
      }
      temp_left = r != 0;
    } else {
      r = ::renameat2(dir_fd_, from, dir_fd_, to, RENAME_NOREPLACE);
      temp_left = r != 0;
      if (r != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without the flag: a hard link is just as exclusive.
        r = ::linkat(dir_fd_, from, dir_fd_, to, 0);
      }
    }
    if (r != 0) rc = DosErrorFromErrno(errno);
  }
  if (temp_left) ::unlinkat(dir_fd_, temp_name_.c_str(), 0);
  if (held >= 0) ::close(held);
  if (rc == kNoError && env_ != nullptr)
    env_->Listings().Added(target_.native(), detail::EntryKind::kFile);
  Reset();
  return rc;
}

void AtomicFile::Discard() {
  if (fd_ >= 0) {
    ::unlinkat(dir_fd_, temp_name_.c_str(), 0);  // while it is locked
    ::close(fd_);
    fd_ = -1;
  }
  Reset();
}

int WriteWholeFile(const std::filesystem::path& target, std::string_view data, bool replace) {
  AtomicFile file;
  int rc = file.Create(target);
  if (rc == kNoError) rc = file.Write(data);
  if (rc != kNoError) return rc;
  return file.Commit(replace);
}

int KeepAsBackup(const std::filesystem::path& path, const std::filesystem::path& backup,
                 bool& moved) {
  moved = false;
  if (::link(path.c_str(), backup.c_str()) == 0) return kNoError;
  if (errno == EEXIST) return kAlreadyExists;
  struct stat st;
  if (::lstat(backup.c_str(), &st) == 0) return kAlreadyExists;
  if (::rename(path.c_str(), backup.c_str()) != 0) return DosErrorFromErrno(errno);
  moved = true;
  return kNoError;
}

int MoveBack(const std::filesystem::path& from, const std::filesystem::path& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? kNoError : DosErrorFromErrno(errno);
}

}  // namespace win
