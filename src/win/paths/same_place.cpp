/*
 * Compares two DOS paths by what they reach on the host: device and inode when both exist,
 * resolved path text otherwise.
 */
#include "win/paths/same_place.h"

#include <sys/stat.h>

#include <filesystem>

#include "win/paths/env.h"

namespace win {

bool SamePlace(const Env& env, const std::string& a, const std::string& b) {
  std::filesystem::path ha = env.ToHost(a);
  std::filesystem::path hb = env.ToHost(b);
  if (ha.empty() || hb.empty()) return false;
  struct stat sa, sb;
  if (::stat(ha.c_str(), &sa) == 0 && ::stat(hb.c_str(), &sb) == 0) {
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  }
  // Not both there yet: the folders they would lie in decide.
  std::error_code ec;
  // weakly_canonical resolves links in the part that exists and only tidies the remainder, so
  // names not made yet compare with case.
  std::filesystem::path ca = std::filesystem::weakly_canonical(ha, ec);
  if (ec) return false;
  std::filesystem::path cb = std::filesystem::weakly_canonical(hb, ec);
  if (ec) return false;
  return ca == cb;
}

}  // namespace win
