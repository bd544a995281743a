/*
 * Holds a folder by an flock on its open descriptor, and clears leftover temporaries out of a
 * folder. The descriptor is the whole state of a FolderLock: moving it hands the lock on, closing
 * it gives the lock up.
 */
#include "win/files/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "win/files/atomic_file.h"
#include "win/files/errors.h"
#include "win/files/host_file_posix.h"
#include "win/paths/ascii.h"

namespace win {

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    Unlock();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

int FolderLock::Lock(const Env& env, const std::string& dos_folder) {
  // Dropped first, since a second descriptor of the same folder would conflict with this object's
  // own lock; a failed call thus leaves nothing held.
  Unlock();
  const std::filesystem::path host = env.ToHost(dos_folder);
  if (host.empty()) return kPathNotFound;
  const int fd = ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return detail::OpenError(host, errno);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved before close, which may change errno.
    const int err = errno;
    ::close(fd);
    return err == EWOULDBLOCK ? kSharingViolation : DosErrorFromErrno(err);
  }
  fd_ = fd;
  return kNoError;
}

void FolderLock::Unlock() {
  if (fd_ >= 0) ::close(fd_);  // the lock goes with the descriptor
  fd_ = -1;
}

// Returns 0 too when the folder cannot be resolved or opened.
int RemoveStaleTemporaries(const Env& env, const std::string& dos_folder,
                           std::initializer_list<std::string_view> also) {
  const std::filesystem::path host = env.ToHost(dos_folder);
  if (host.empty()) return 0;
  const int dir = ::open(host.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return 0;
  std::vector<std::string> removed;
  detail::RemoveUnlockedFiles(
      dir,
      [&](std::string_view name) {
        if (detail::IsAtomicTempName(name)) return true;
        for (std::string_view other : also) {
          if (EqualNoCase(name, other)) return true;
        }
        return false;
      },
      removed);
  ::close(dir);
  // Keeps the folder listings in step with the disk, so later lookups do not find the removed
  // names.
  for (const std::string& name : removed) env.Listings().Removed((host / name).native());
  return static_cast<int>(removed.size());
}

}  // namespace win
