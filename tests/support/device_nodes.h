// Special files made in a test's own temporary folder: a FIFO, a socket, and
// (as root, where the folder's file system allows device files) character
// devices with the numbers of the null device and the full device. Tests
// never point a program at the machine's own /dev.
#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

enum class Special { kFifo, kSocket, kNullDevice, kFullDevice };

inline const char* SpecialName(Special kind) {
  switch (kind) {
    case Special::kFifo:
      return "FIFO";
    case Special::kSocket:
      return "socket";
    case Special::kNullDevice:
      return "null device";
    case Special::kFullDevice:
      return "full device";
  }
  return "?";
}

// Makes a special file at path; false when this machine or user cannot (no
// root for mknod, or device files not usable there).
inline bool MakeSpecial(Special kind, const std::filesystem::path& path) {
  switch (kind) {
    case Special::kFifo:
      return ::mkfifo(path.c_str(), 0666) == 0;
    case Special::kSocket: {
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      if (path.native().size() >= sizeof addr.sun_path) return false;
      std::strcpy(addr.sun_path, path.c_str());
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      if (fd < 0) return false;
      // The socket file stays when the socket is closed.
      const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
      ::close(fd);
      return ok;
    }
    case Special::kNullDevice:
    case Special::kFullDevice: {
      const dev_t dev = ::makedev(1, kind == Special::kNullDevice ? 3 : 7);
      if (::mknod(path.c_str(), S_IFCHR | 0666, dev) != 0) return false;
      // A file system mounted without devices refuses to open them.
      const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) {
        ::unlink(path.c_str());
        return false;
      }
      ::close(fd);
      return true;
    }
  }
  return false;
}

// The kinds this test run can make, trying each once in folder; skipped
// lists those it cannot (for the test's skip message).
inline std::vector<Special> SpecialKinds(const std::filesystem::path& folder,
                                         std::string* skipped = nullptr) {
  std::vector<Special> kinds;
  for (Special kind :
       {Special::kFifo, Special::kSocket, Special::kNullDevice, Special::kFullDevice}) {
    const std::filesystem::path probe = folder / ".special-probe";
    if (MakeSpecial(kind, probe)) {
      kinds.push_back(kind);
    } else if (skipped != nullptr) {
      *skipped += std::string(skipped->empty() ? "" : ", ") + SpecialName(kind);
    }
    ::unlink(probe.c_str());
  }
  return kinds;
}

// The identity of an entry (not followed through a link): a special file is
// unchanged when its type, inode and device numbers are.
struct NodeId {
  mode_t type = 0;
  ino_t inode = 0;
  dev_t rdev = 0;
  bool operator==(const NodeId&) const = default;
};

inline NodeId NodeOf(const std::filesystem::path& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return {};
  return {static_cast<mode_t>(st.st_mode & S_IFMT), st.st_ino, st.st_rdev};
}

}  // namespace testing_support
