/*
 * Opens host files for DOS callers and maps DOS attributes onto mode bits and an extended
 * attribute. OpenHost resolves a DOS path and hands it to OpenRegular, which turns a failed open
 * into a DOS code through OpenError. AttrOf puts an entry's attributes together from its mode, the
 * value ReadDosAttrib finds and its name.
 */
#include "win/host_file_posix.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "win/errors.h"
#include "win/file_attributes.h"

namespace fs = std::filesystem;

namespace win::detail {

namespace {
constexpr const char* kDosAttribName = "user.DOSATTRIB";
// The attribute bits user.DOSATTRIB can hold.
constexpr int kStoredBits = 0x3F;
}  // namespace

bool StatHost(const fs::path& host, struct stat& st) { return ::stat(host.c_str(), &st) == 0; }

bool LstatHost(const fs::path& host, struct stat& st) { return ::lstat(host.c_str(), &st) == 0; }

// ENOENT does not tell a missing file from a missing folder, so the parent is looked at. With /a
// present and /a/b missing, /a/x gives kFileNotFound and /a/b/x gives kPathNotFound.
int OpenError(const fs::path& host, int err) {
  if (err == ENOENT) {
    struct stat st;
    if (::stat(host.parent_path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNotFound;
    return kFileNotFound;
  }
  return DosErrorFromErrno(err);
}

// Gives -1 when the attribute is missing, too long for the buffer or not written as 0x and digits.
// "0x23" gives 0x23, while "0x120" is cut to 0x20 by the mask.
int ReadDosAttrib(const fs::path& host) {
  char buf[64];
  ssize_t n = ::getxattr(host.c_str(), kDosAttribName, buf, sizeof buf - 1);
  if (n <= 0) return -1;
  buf[n] = '\0';
  if (n >= 2 && buf[0] == '0' && (buf[1] == 'x' || buf[1] == 'X')) {
    return static_cast<int>(std::strtol(buf + 2, nullptr, 16)) & kStoredBits;
  }
  return -1;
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
  int attr = 0;
  if (S_ISDIR(st.st_mode)) attr |= faDirectory;
  if (NoWriteBits(st)) attr |= faReadOnly;
  int x = ReadDosAttrib(host);
  // With no stored value a file counts as archived and a folder does not.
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

int OpenRegular(const fs::path& host, int flags, int& fd) {
  fd = -1;
  struct stat st;
  // A failed stat goes on to the open, which creates the file if flags hold O_CREAT.
  if (StatHost(host, st) && !S_ISREG(st.st_mode)) return kAccessDenied;
  // Opened without waiting, and looked at again: the name may have changed.
  int f = ::open(host.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (f < 0) return OpenError(host, errno);
  if (::fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(f);
    return kAccessDenied;
  }
  // Not waiting was needed for the open alone, so the flag is taken off before the caller gets the
  // descriptor.
  int fl = ::fcntl(f, F_GETFL);
  if (fl >= 0) ::fcntl(f, F_SETFL, fl & ~O_NONBLOCK);
  fd = f;
  return kNoError;
}

int OpenHost(const Env& env, const std::string& dos_path, int flags, int& fd) {
  fd = -1;
  fs::path host = env.ToHost(dos_path);
  if (host.empty()) return kPathNotFound;
  struct stat st;
  // Checked before the open because the host lets root write to a file without write bits.
  if (StatHost(host, st) && (flags & O_ACCMODE) != O_RDONLY && NoWriteBits(st)) {
    return kAccessDenied;
  }
  return OpenRegular(host, flags, fd);
}

}  // namespace win::detail
