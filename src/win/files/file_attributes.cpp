#include "win/files/file_attributes.h"

#include <cerrno>

#include "win/files/errors.h"
#include "win/files/host_file_posix.h"

namespace fs = std::filesystem;

namespace win {

using detail::SetMode;
using detail::StatHost;
using detail::WriteDosAttrib;

namespace {

constexpr mode_t kOwnerWrite = 0200;
constexpr mode_t kAllWrite = 0222;
constexpr mode_t kModeBits = 07777;

// The bits a host without extended attributes shows all the same: a file is
// archived, a folder has none.
int BitsWithoutAttrib(bool folder) { return folder ? 0 : faArchive; }

// Stores the bits in user.DOSATTRIB. An entry of ours without write bits
// refuses the attribute to anyone but root: it is made writable for the
// write, and mode follows what the entry has now.
int StoreAttrib(const fs::path& host, mode_t& mode, int bits) {
  int err = WriteDosAttrib(host, bits);
  if ((err == EACCES || err == EPERM) && (mode & kOwnerWrite) == 0 &&
      SetMode(host, mode | kOwnerWrite) == 0) {
    mode |= kOwnerWrite;
    err = WriteDosAttrib(host, bits);
  }
  return err;
}

}  // namespace

int GetFileAttributes(const Env& env, const std::string& dos_path) {
  fs::path host = env.ToHost(dos_path);
  struct stat st;
  if (host.empty() || !StatHost(host, st)) return -1;
  return detail::AttrOf(host, host.filename().string(), st);
}

int SetFileAttributes(const Env& env, const std::string& dos_path, int attr) {
  fs::path host = env.ToHost(dos_path);
  struct stat st;
  if (host.empty() || !StatHost(host, st)) return kFileNotFound;
  const bool folder = S_ISDIR(st.st_mode);
  const mode_t mode = st.st_mode & kModeBits;
  const int bits = attr & (faHidden | faSysFile | faArchive | faReadOnly);

  // First the attribute, while the entry can still take it. A host that keeps
  // no attributes is no failure as long as it shows what was asked for.
  mode_t now = mode;
  const int err = StoreAttrib(host, now, bits);
  const int needs_attrib = (bits & ~faReadOnly) | (folder ? bits & faReadOnly : 0);
  const bool shown_anyway = (needs_attrib & ~BitsWithoutAttrib(folder)) == 0;
  if (err != 0 && !(err == ENOTSUP && shown_anyway)) {
    if (now != mode) (void)SetMode(host, mode);
    return DosErrorFromErrno(err);
  }

  // Then the permission bits. A read-only file loses its write bits; a
  // read-only folder keeps its own, as DOS lets programs create files in it
  // (only the attribute records it).
  mode_t wanted = mode | kOwnerWrite;
  if (attr & faReadOnly) wanted = folder ? mode : (mode & ~kAllWrite);
  if (wanted != now) {
    if (int e = SetMode(host, wanted)) return DosErrorFromErrno(e);
  }
  return kNoError;
}

}  // namespace win
