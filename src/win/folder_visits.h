// The folders a walk of one drive has entered, so that a walk that follows
// links enters each folder once and never leaves the drive's own folder: a
// link loop ends, and a link to a folder outside the drive is not followed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "win/env.h"

namespace win {

class FolderVisits {
 public:
  // drive: the letter whose folder the walk covers.
  FolderVisits(const Env& env, char drive);

  // True the first time the walk enters the folder a DOS path names, when it
  // lies inside the drive's folder. False for a folder entered before (under
  // any name), for a link that leads out of the drive, and for a path that
  // names no folder. The walk goes top-down from the root, so a folder that
  // is not itself a link lies where its parent lies.
  bool Enter(const std::string& dos_folder);

 private:
  const Env& env_;
  std::filesystem::path root_;                    // the drive's folder with every link resolved
  std::set<std::pair<uint64_t, uint64_t>> seen_;  // device and inode
};

}  // namespace win
