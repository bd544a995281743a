/*
 * Finds the folder of shipped files by its marker file, and copies a folder tree into another
 * without replacing what is there. Failures stay in error codes: a failed search gives an empty
 * path, which the copy takes as nothing to do.
 */
#include "gui/shipped_files.h"

namespace gui {

namespace fs = std::filesystem;

namespace {
// The file that marks a folder of shipped files.
constexpr const char* kMarker = "Surfkeep.hlp";
}  // namespace

fs::path ShippedFilesDir(const fs::path& exe) {
  std::error_code ec;
  fs::path dir = exe.parent_path();
  if (fs::is_regular_file(dir / kMarker, ec)) return dir;
  // For /opt/bin/app this gives /opt/share/surfkeep; the normalising works on the text alone,
  // without resolving links.
  fs::path share = (dir / ".." / "share" / "surfkeep").lexically_normal();
  if (fs::is_regular_file(share / kMarker, ec)) return share;
  return {};
}

int CopyMissingFiles(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (from.empty() || fs::equivalent(from, to, ec)) return 0;
  int copied = 0;
  for (auto it = fs::recursive_directory_iterator(from, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    fs::path target = to / fs::relative(it->path(), from, ec);
    if (ec) continue;
    std::error_code exists_ec;
    if (fs::exists(target, exists_ec)) continue;
    fs::create_directories(target.parent_path(), exists_ec);
    if (fs::copy_file(it->path(), target, fs::copy_options::skip_existing, exists_ec)) ++copied;
  }
  return copied;
}

}  // namespace gui
