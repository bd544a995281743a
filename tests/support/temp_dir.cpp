/*
 * Makes a uniquely named folder and clears it away in the destructor, which first gives the owner
 * full rights on the contents and then removes the tree. Cleanup errors go into an error_code and
 * are dropped, since an exception leaving a destructor would end the process.
 */
#include "support/temp_dir.h"

#include <stdlib.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {

TempDir::TempDir(const std::string& tag) : TempDir(tag, std::filesystem::temp_directory_path()) {}

TempDir::TempDir(const std::string& tag, const std::filesystem::path& parent) {
  std::string tmpl = (parent / ("surfkeep-" + tag + "-XXXXXX")).string();
  // mkdtemp overwrites the six X's in place, so it needs a writable buffer, and tmpl holds the
  // real name afterwards.
  if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed: " + tmpl);
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Make read-only files removable again before cleaning up; links (the
  // drives of a prefix among them) are not followed.
  for (auto it = std::filesystem::recursive_directory_iterator(
           path_, std::filesystem::directory_options::none, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_symlink(ec)) {
      // A folder is changed before the iterator steps into it, so even one without read or search
      // rights can be walked and emptied.
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    }
  }
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path MemoryTempFolder() {
  const std::filesystem::path memory = "/dev/shm";
  std::error_code ec;
  if (std::filesystem::is_directory(memory, ec) && ::access(memory.c_str(), W_OK) == 0) {
    return memory;
  }
  return std::filesystem::temp_directory_path();
}

}  // namespace testing_support
