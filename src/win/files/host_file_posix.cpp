#include "win/files/host_file_posix.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "win/files/errors.h"
#include "win/files/file_attributes.h"

namespace fs = std::filesystem;

namespace win::detail {

namespace {
constexpr const char* kDosAttribName = "user.DOSATTRIB";
// The attribute bits user.DOSATTRIB can hold.
constexpr int kStoredBits = 0x3F;
}  // namespace

bool StatHost(const std::string& host, struct stat& st) { return ::stat(host.c_str(), &st) == 0; }

bool LstatHost(const std::string& host, struct stat& st) { return ::lstat(host.c_str(), &st) == 0; }

int OpenError(const fs::path& host, int err) {
  if (err == ENOENT) {
    struct stat st;
    if (::stat(host.parent_path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNotFound;
    return kFileNotFound;
  }
  return DosErrorFromErrno(err);
}

namespace {

// The bits of a user.DOSATTRIB value read into buf (n bytes, or -1).
int StoredBits(char* buf, ssize_t n) {
  if (n <= 0) return -1;
  buf[n] = '\0';
  if (n >= 2 && buf[0] == '0' && (buf[1] == 'x' || buf[1] == 'X')) {
    return static_cast<int>(std::strtol(buf + 2, nullptr, 16)) & kStoredBits;
  }
  return -1;
}

}  // namespace

int ReadDosAttrib(const fs::path& host) {
  char buf[64];
  return StoredBits(buf, ::getxattr(host.c_str(), kDosAttribName, buf, sizeof buf - 1));
}

int ReadDosAttribOf(int fd) {
  char buf[64];
  return StoredBits(buf, ::fgetxattr(fd, kDosAttribName, buf, sizeof buf - 1));
}

int WriteDosAttrib(const fs::path& host, int bits) {
  char buf[16];
  int n = std::snprintf(buf, sizeof buf, "0x%x", bits & kStoredBits);
  if (::setxattr(host.c_str(), kDosAttribName, buf, static_cast<size_t>(n), 0) != 0) return errno;
  return 0;
}

int SetMode(const fs::path& host, mode_t mode) {
  return ::chmod(host.c_str(), mode) == 0 ? 0 : errno;
}

int AttrOf(const fs::path& host, const std::string& name, const struct stat& st) {
  return AttrFrom(st, ReadDosAttrib(host), name);
}

int AttrFrom(const struct stat& st, int stored, const std::string& name) {
  int attr = 0;
  if (S_ISDIR(st.st_mode)) attr |= faDirectory;
  if (NoWriteBits(st)) attr |= faReadOnly;
  const int x = stored;
  if (x >= 0) {
    attr |= x & (faHidden | faSysFile | faArchive);
    // A read-only folder keeps its write bits: the attribute alone tells.
    if (S_ISDIR(st.st_mode)) attr |= x & faReadOnly;
  } else if (!S_ISDIR(st.st_mode)) {
    attr |= faArchive;
  }
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attr |= faHidden;
  return attr;
}

AtPath AtPathOf(const std::string& path, int folder) {
  if (folder < 0) return {AT_FDCWD, path.c_str()};
  const size_t cut = path.rfind('/');
  return {folder, path.c_str() + (cut == std::string::npos ? 0 : cut + 1)};
}

namespace {

// Opens a host file with open(2) flags only when it is a regular file (or,
// with O_CREAT, missing). known_regular: its folder's listing says it is one,
// so it is not looked at before the open; folder: a descriptor of that folder
// for openat, or -1; opened: receives the status of an existing file opened.
int OpenRegularIn(const std::string& host, int flags, int& fd, bool known_regular, int folder,
                  struct stat* opened) {
  fd = -1;
  if ((flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL)) {
    // A new file: the open itself refuses whatever holds the name (a link,
    // a FIFO, a device), so nothing needs a look before or after it.
    const AtPath at = AtPathOf(host, folder);
    const int f = ::openat(at.dir, at.name, flags | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (f < 0) return OpenError(host, errno);
    fd = f;
    return kNoError;
  }
  struct stat st;
  if (!known_regular && StatHost(host, st) && !S_ISREG(st.st_mode)) return kAccessDenied;
  // Opened without waiting, and looked at again: the name may have changed.
  const AtPath at = AtPathOf(host, folder);
  int f = ::openat(at.dir, at.name, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  // A symbolic link met where O_NOFOLLOW forbids one.
  if (f < 0) return OpenError(host, errno == ELOOP && (flags & O_NOFOLLOW) ? EACCES : errno);
  if (::fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(f);
    return kAccessDenied;
  }
  // O_NONBLOCK stays: it changes nothing for a regular file.
  fd = f;
  if (opened != nullptr) *opened = st;
  return kNoError;
}

}  // namespace

int OpenRegular(const fs::path& host, int flags, int& fd) {
  return OpenRegularIn(host.native(), flags, fd, false, -1, nullptr);
}

int OpenHost(const Env& env, const std::string& dos_path, int flags, int& fd, struct stat* opened) {
  fd = -1;
  const HostEntry entry = env.Locate(dos_path);
  const std::string& host = entry.path;
  const EntryKind kind = entry.kind;
  const int folder = entry.folder;
  if (host.empty()) return kPathNotFound;
  const bool reading = (flags & O_ACCMODE) == O_RDONLY;
  const bool exclusive = (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL);
  struct stat st;
  if (!reading && !exclusive && StatHost(host, st) && NoWriteBits(st)) return kAccessDenied;
  // A file read in a listed folder: known to be a regular file, and opened
  // through its folder without walking the whole path again (as is a new
  // file made there).
  const bool listed = reading && kind == EntryKind::kFile;
  const int rc = OpenRegularIn(host, flags, fd, listed, reading || exclusive ? folder : -1, opened);
  // Gone although its folder's listing may still show it.
  if ((rc == kFileNotFound || rc == kPathNotFound) && kind != EntryKind::kMissing) {
    env.Listings().Forget(fs::path(host).parent_path().native());
  }
  if (rc == kNoError && (flags & O_CREAT)) env.Listings().Added(host, EntryKind::kFile);
  return rc;
}

}  // namespace win::detail
