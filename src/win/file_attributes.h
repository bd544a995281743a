// DOS file attributes, and how they are read from and stored on the host:
// read-only as the write permission bits, hidden, system and archive in the
// user.DOSATTRIB extended attribute (hidden also for names beginning with ".").
#pragma once

#include <string>

#include "win/env.h"

namespace win {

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
// Stores a file's or folder's DOS attributes; returns 0 or a DOS error code.
int SetFileAttributes(const Env& env, const std::string& dos_path, int attr);

}  // namespace win
