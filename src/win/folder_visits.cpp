/*
 * Answers whether a folder walk is at a folder for the first time: the DOS path is resolved to a
 * host folder, and its device and inode numbers are looked up among those seen.
 */
#include "win/folder_visits.h"

#include <sys/stat.h>

#include <filesystem>

namespace win {

FolderVisits::FolderVisits(const Env& env, char drive) : env_(env) {
  drive_exists_ = !env.DriveRoot(drive).empty();
}

bool FolderVisits::Enter(const std::string& dos_folder) {
  if (!drive_exists_) return false;
  std::string host = env_.ToHost(dos_folder).native();
  if (host.empty()) return false;
  // The folder itself, through every link on the way, not "folder/".
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  struct stat st;
  if (::stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // insert gives false in second when the pair was there already.
  return seen_.insert({static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)}).second;
}

}  // namespace win
