/*
 * Reads host folders by name for the DOS path layer, trims path components and fills closed
 * standard descriptors.
 */
#include "win/paths/host_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "win/paths/ascii.h"

namespace win::detail {

std::optional<std::string> FindEntryNoCase(const std::filesystem::path& dir,
                                           const std::string& name) {
  struct stat st;
  // An exact spelling is answered without reading the folder; lstat also finds a link whose target
  // is gone.
  if (::lstat((dir / name).c_str(), &st) == 0) return name;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* e = ::readdir(d)) {
    if (EqualNoCase(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

std::vector<std::string> ListNames(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
    ::closedir(d);
  }
  return names;
}

std::string NormaliseComponent(std::string_view component) {
  if (component == "." || component == "..") return std::string(component);
  // "A.TXT. ." becomes "A.TXT", and a component of three dots becomes empty.
  size_t end = component.size();
  while (end > 0 && (component[end - 1] == '.' || component[end - 1] == ' ')) --end;
  return std::string(component.substr(0, end));
}

void ReserveStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1) continue;
    // open takes the lowest free number, and the loop climbs from 0, so null normally equals fd
    // already; dup2 covers the other case.
    int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null < 0) return;
    if (null != fd) {
      ::dup2(null, fd);
      ::close(null);
    }
  }
}

}  // namespace win::detail
