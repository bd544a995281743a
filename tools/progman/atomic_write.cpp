/*
 * Writes, sets permissions, syncs, closes and renames in that order; the first failure skips the
 * later steps except the close and removes the temporary file.
 */
#include "atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace progman {

bool WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes) {
  std::string temp = (path.parent_path() / ".surfkeep-progman-XXXXXX").string();
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  size_t done = 0;
  bool ok = true;
  while (ok && done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      done += static_cast<size_t>(n);
  }
  // mkostemp creates the file readable by its owner alone, hence the fchmod. The sync precedes the
  // rename so that a crash does not leave the final name on unwritten data.
  ok = ok && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace progman
