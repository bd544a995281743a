// The folders a walk of one drive has entered, so that a walk that follows
// links enters each folder once: a link loop ends, and a folder reached
// under several names (a link into it, a link out of the drive and back) is
// walked once. Links are followed wherever they lead, out of the drive's
// folder too: a profile kept elsewhere and linked into the drive is searched
// as the programs that open files through that path see it.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "win/env.h"

namespace win {

class FolderVisits {
 public:
  // drive: the letter whose folder the walk covers.
  FolderVisits(const Env& env, char drive);

  // True the first time the walk enters the folder a DOS path names. False
  // for a folder entered before (under any name, through any link), for a
  // path that names no folder, and on a drive that does not exist.
  bool Enter(const std::string& dos_folder);

 private:
  const Env& env_;
  bool drive_exists_ = false;
  std::set<std::pair<uint64_t, uint64_t>> seen_;  // device and inode
};

}  // namespace win
