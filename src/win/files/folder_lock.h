// An exclusive lock on a folder for the length of a run, held by this process
// (an advisory lock on the folder itself, so it goes with the process however
// it ends), and the removal of the temporary files that runs killed outright
// left in a folder.
#pragma once

#include <string>

namespace win {

class Env;

class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock() { Unlock(); }
  FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock on the folder of a DOS path without waiting. Returns 0,
  // 32 (sharing violation) when another holder has it, or the DOS error of
  // a folder that cannot be opened.
  int Lock(const Env& env, const std::string& dos_folder);
  void Unlock();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Removes from a DOS folder the temporaries that no live writer holds: the
// atomic writer's (".~NAME.PID-RANDOM.tmp", locked by their writer while it
// writes) and, with also, other regular files of the names given (for
// example a file a run moves a page to while it rewrites it, locked while it
// is read). A file is removed only when its lock can be taken. Returns how
// many were removed.
int RemoveStaleTemporaries(const Env& env, const std::string& dos_folder,
                           std::initializer_list<std::string_view> also = {});

}  // namespace win
