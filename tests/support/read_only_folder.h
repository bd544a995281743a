// A folder made read-only for the life of the object, as a profile on a disk
// image mounted read-only is: a file cannot be created, renamed or removed in
// it. Root, whom write bits do not stop, gets a read-only bind mount of the
// folder onto itself; another user has the folder's write bits taken away.
// Made() says whether the folder really refuses writes here.
#pragma once

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

namespace testing_support {

class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
    if (::geteuid() == 0) {
      if (::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) != 0) return;
      mounted_ = true;
      ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
    } else {
      struct stat st;
      if (::stat(folder_.c_str(), &st) != 0) return;
      old_mode_ = st.st_mode & 07777;
      chmoded_ = ::chmod(folder_.c_str(), old_mode_ & ~0222) == 0;
    }
  }
  ~ReadOnlyFolder() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    if (chmoded_) ::chmod(folder_.c_str(), old_mode_);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  bool Made() const { return (mounted_ || chmoded_) && ::access(folder_.c_str(), W_OK) != 0; }

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
  bool chmoded_ = false;
  mode_t old_mode_ = 0;
};

}  // namespace testing_support
