/*
 * Both functions resolve the DOS path, stat the host file and translate between DOS attribute bits
 * and what the host stores.
 */
#include "win/file_attributes.h"

#include "win/errors.h"
#include "win/host_file_posix.h"

namespace fs = std::filesystem;

namespace win {

using detail::StatHost;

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
  mode_t mode = st.st_mode & 07777;
  // Read-only clears all three write bits, so 0644 becomes 0444. Lifting it adds the owner's bit
  // alone, so 0444 becomes 0644 again.
  mode = (attr & faReadOnly) ? (mode & ~0222) : (mode | 0200);
  if (int err = detail::SetMode(host, mode)) return DosErrorFromErrno(err);
  // Optional on the host.
  (void)detail::WriteDosAttrib(host, attr & (faHidden | faSysFile | faArchive | faReadOnly));
  return kNoError;
}

}  // namespace win
