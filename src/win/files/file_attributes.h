// DOS file attributes, and how they are read from and stored on the host:
// hidden, system, archive and read-only in the user.DOSATTRIB extended
// attribute (hidden also for names beginning with "."); a file is read-only
// when it has no write permission bits, a folder when either says so.
#pragma once

#include <string>

namespace win {

class Env;

enum : int {
  faReadOnly = 0x01,
  faHidden = 0x02,
  faSysFile = 0x04,
  faVolumeID = 0x08,
  faDirectory = 0x10,
  faArchive = 0x20,
  faAnyFile = 0x3F,
};

// Attributes of a file or folder, -1 when it does not exist.
int GetFileAttributes(const Env& env, const std::string& dos_path);
// Stores a file's or folder's DOS attributes: the extended attribute first
// (while the entry is still writable), then the permission bits (a read-only
// file loses its write bits, a read-only folder keeps them, as DOS lets
// programs create files in it). Returns 0 or the DOS error code of the step
// that failed; a host without extended attributes fails a request for hidden
// or system, and any attribute of a folder.
int SetFileAttributes(const Env& env, const std::string& dos_path, int attr);

}  // namespace win
