#include "win/files/folder_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "win/files/file_attributes.h"
#include "win/files/host_file_posix.h"
#include "win/paths/ascii.h"

namespace win {

namespace {

// The order of a DOS listing: by the names in capitals, byte by byte.
bool CaseBlindBefore(const FolderWalk::Entry& a, const FolderWalk::Entry& b) {
  const size_t n = std::min(a.name.size(), b.name.size());
  for (size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(UpperAsciiChar(a.name[i]));
    const auto cb = static_cast<unsigned char>(UpperAsciiChar(b.name[i]));
    if (ca != cb) return ca < cb;
  }
  return a.name.size() < b.name.size();
}

FolderWalk::Entry::Kind KindOf(unsigned char type) {
  switch (type) {
    case DT_DIR:
      return FolderWalk::Entry::kFolder;
    case DT_LNK:
    case DT_UNKNOWN:
      return FolderWalk::Entry::kUnknown;
    default:
      return FolderWalk::Entry::kOther;
  }
}

// Whether name is one component of a DOS path just as it stands: no
// separator in it, not "." or "..", no trailing dot or blank to drop.
bool PlainComponent(std::string_view name) {
  return !name.empty() && name.back() != '.' && name.back() != ' ' &&
         name.find_first_of("\\/") == std::string_view::npos;
}

}  // namespace

FolderWalk::FolderWalk(const Env& env, char drive) : env_(env) {
  root_ = env.DriveRoot(drive).native();
}

bool FolderWalk::EnterRoot(Folder& root) { return !root_.empty() && Read(root_, 0, root); }

bool FolderWalk::Enter(const Folder& parent, const Entry& entry, std::string_view name,
                       const std::string& dos_folder, int skip_attr, Folder& sub) {
  std::string host;
  const bool plain = PlainComponent(name);
  if (plain && name == entry.name) {
    // The entry itself: its listing already tells a file from a folder.
    if (entry.kind == Entry::kOther) return false;
    host = parent.host + '/' + entry.name;
  } else if (plain) {
    // Another spelling: the exact name first, else the first entry in the
    // host's listing order that matches without case.
    const Entry* found = nullptr;
    for (const Entry& e : parent.entries) {
      if (e.name == name) {
        found = &e;
        break;
      }
      if (EqualNoCase(e.name, name) && (found == nullptr || e.listed < found->listed)) found = &e;
    }
    if (found == nullptr) return false;
    host = parent.host + '/' + found->name;
  } else {
    host = env_.ToHost(dos_folder).native();
    while (host.size() > 1 && host.back() == '/') host.pop_back();
    if (host.empty()) return false;
  }
  return Read(host, skip_attr, sub);
}

bool FolderWalk::Read(const std::string& host, int skip_attr, Folder& folder) {
  // Opened through every link on the way; anything but a folder is refused.
  const int fd = ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const int stored = (skip_attr & (faHidden | faSysFile | faArchive | faReadOnly)) != 0
                         ? detail::ReadDosAttribOf(fd)
                         : -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  folder.attr = detail::AttrFrom(st, stored, std::string());
  if ((folder.attr & skip_attr) != 0 ||
      !seen_.insert({static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)}).second) {
    ::close(fd);
    return false;
  }
  folder.host = host;
  folder.entries.clear();
  DIR* d = ::fdopendir(fd);
  if (d == nullptr) {
    ::close(fd);
    return true;  // entered, but nothing in it can be listed
  }
  uint32_t listed = 0;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    folder.entries.push_back({std::string(name), KindOf(e->d_type), listed++});
  }
  ::closedir(d);
  std::sort(folder.entries.begin(), folder.entries.end(), CaseBlindBefore);
  return true;
}

}  // namespace win
