/*
 * The folder of shipped files is found by a marker file, and whatever another folder lacks is
 * copied there one file at a time. File system errors are taken as error codes, so a file that
 * cannot be copied is left out of the count and the rest go on.
 */
#include "forms/shipped_files.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "win/files/atomic_file.h"

namespace forms {

namespace fs = std::filesystem;

namespace {

// The file that marks a folder of shipped files.
constexpr const char* kMarker = "Surfkeep.hlp";

// Copies source to a new file target, through a temporary of its own; an
// existing target is kept.
bool CopyWhole(const fs::path& source, const fs::path& target) {
  std::ifstream in(source, std::ios::binary);
  if (!in) return false;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A read error gives up before a target is created, so a partly read file is never committed.
  if (in.bad()) return false;
  win::AtomicFile out;
  if (out.Create(target) != 0 || out.Write(bytes) != 0) return false;
  return out.Commit(/*replace=*/false) == 0;
}

}  // namespace

fs::path ShippedFilesDir(const fs::path& exe) {
  std::error_code ec;
  fs::path dir = exe.parent_path();
  if (fs::is_regular_file(dir / kMarker, ec)) return dir;
  // For /usr/bin/surfkeep this gives /usr/share/surfkeep. The ".." is resolved on the text alone,
  // without following links.
  fs::path share = (dir / ".." / "share" / "surfkeep").lexically_normal();
  if (fs::is_regular_file(share / kMarker, ec)) return share;
  return {};
}

int CopyMissingShippedFiles(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  // If to does not exist yet, equivalent reports an error and returns false, so copying goes
  // ahead.
  if (from.empty() || fs::equivalent(from, to, ec)) return 0;
  std::vector<fs::path> files;
  for (const char* name : {kMarker, "WINHELP.HLP", "webguide.htm", "bkground.jpg"}) {
    files.emplace_back(name);
  }
  // A missing help folder sets ec and the loop is skipped. An error midway ends the walk, but the
  // files listed so far are still copied.
  for (auto it = fs::recursive_directory_iterator(from / "help", ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code file_ec;
    if (it->is_regular_file(file_ec)) files.push_back(fs::relative(it->path(), from, file_ec));
  }
  int copied = 0;
  for (const fs::path& rel : files) {
    std::error_code file_ec;
    fs::path source = from / rel;
    fs::path target = to / rel;
    // symlink_status does not follow links, so even a dangling link at the target counts as
    // existing and is kept.
    if (!fs::is_regular_file(source, file_ec) || fs::exists(fs::symlink_status(target, file_ec)))
      continue;
    fs::create_directories(target.parent_path(), file_ec);
    if (CopyWhole(source, target)) ++copied;
  }
  return copied;
}

}  // namespace forms
