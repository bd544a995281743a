#include "win/folder_visits.h"

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace win {

FolderVisits::FolderVisits(const Env& env, char drive) : env_(env) {
  std::error_code ec;
  fs::path root = env.DriveRoot(drive);
  if (!root.empty()) root_ = fs::canonical(root, ec);
  if (ec) root_.clear();
}

bool FolderVisits::Enter(const std::string& dos_folder) {
  if (root_.empty()) return false;
  fs::path host = env_.ToHost(dos_folder);
  if (host.empty()) return false;
  // ToHost keeps a trailing separator off the last component only when the
  // DOS path had none: stat the folder itself, not "folder/".
  while (host.native().size() > 1 && host.native().back() == '/') {
    host = fs::path(host.native().substr(0, host.native().size() - 1));
  }
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0) return false;
  if (S_ISLNK(st.st_mode)) {
    std::error_code ec;
    fs::path target = fs::canonical(host, ec);
    if (ec) return false;
    auto rel = target.lexically_relative(root_);
    if (rel.empty() || *rel.begin() == "..") return false;
    if (::stat(host.c_str(), &st) != 0) return false;
  }
  if (!S_ISDIR(st.st_mode)) return false;
  return seen_.insert({static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)}).second;
}

}  // namespace win
