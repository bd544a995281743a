/*
 * Runs a DOS search in two stages. FindFirst resolves the folder and collects the matching names
 * once, sorted; FindNext then walks that list, looking at each entry's attributes only when its
 * turn comes. Entries created later are therefore not found, while size and time are those of the
 * moment of the call.
 */
#include "win/files/finder.h"

#include <algorithm>
#include <vector>

#include "win/files/dos_time.h"
#include "win/files/errors.h"
#include "win/files/host_file_posix.h"
#include "win/paths/ascii.h"
#include "win/paths/host_dir.h"
#include "win/paths/wildcard.h"

namespace fs = std::filesystem;

namespace win {

using detail::StatHost;

namespace {

// A drive root "C:\" as a full DOS path: it lists no "." and "..".
constexpr size_t kDriveRootLength = 3;

// "." and ".." first, then the names in case-blind order.
bool ListedBefore(const std::string& a, const std::string& b) {
  // Equal names must give false in both dot cases, as std::sort needs a strict order.
  if (a == "." || a == "..") return b != "." && (a == "." || b != "..");
  if (b == "." || b == "..") return false;
  return UpperAscii(a) < UpperAscii(b);
}

}  // namespace

struct Finder::State {
  fs::path dir;
  std::vector<std::string> names;
  size_t next = 0;
  int mask = 0;
};

Finder::Finder() = default;
// Defined here because unique_ptr can delete State only where the type is complete.
Finder::~Finder() = default;

int Finder::FindFirst(const Env& env, const std::string& pattern, int attr_mask, SearchRec& rec) {
  FindClose();
  std::string full = env.FullPath(pattern);
  if (full.empty()) return kPathNotFound;
  size_t cut = full.rfind('\\');
  // Keeps the trailing backslash, so "C:\*.TXT" splits into "C:\" and "*.TXT", and the root test
  // below can go by length.
  std::string dir_part = full.substr(0, cut + 1);
  std::string name_part = full.substr(cut + 1);
  if (name_part.empty()) return kFileNotFound;  // a drive root names no entry
  fs::path dir = env.ToHost(dir_part);
  struct stat st;
  if (dir.empty() || !StatHost(dir, st) || !S_ISDIR(st.st_mode)) return kPathNotFound;
  auto s = std::make_unique<State>();
  s->dir = dir;
  s->mask = attr_mask;
  bool wild = name_part.find_first_of("*?") != std::string::npos;
  if (!wild) {
    if (auto found = detail::FindEntryNoCase(dir, name_part)) s->names.push_back(*found);
  } else {
    bool root = dir_part.size() == kDriveRootLength;
    for (std::string& n : detail::ListNames(dir)) {
      if (root && (n == "." || n == "..")) continue;
      if (WildMatch(name_part, n)) s->names.push_back(std::move(n));
    }
    std::sort(s->names.begin(), s->names.end(), ListedBefore);
  }
  // Must be in place before FindNext, which reads the list from it; the errors above leave the
  // search closed.
  state_ = std::move(s);
  int r = FindNext(rec);
  return r == kNoMoreFiles ? kFileNotFound : r;
}

int Finder::FindNext(SearchRec& rec) {
  if (!state_) return kNoMoreFiles;
  // Bits the caller did not ask for: mask 0 excludes 0x1E, mask faDirectory excludes 0x0E.
  // Read-only and archive never exclude an entry.
  const int excluded = ~state_->mask & (faHidden | faSysFile | faVolumeID | faDirectory);
  while (state_->next < state_->names.size()) {
    const std::string& name = state_->names[state_->next++];
    fs::path host = state_->dir / name;
    struct stat st;
    // Gone since the listing, or otherwise not readable by stat: skipped without ending the
    // search.
    if (!StatHost(host, st)) continue;
    int attr = detail::AttrOf(host, name, st);
    if ((attr & excluded) != 0) continue;
    rec.Name = name;
    rec.Attr = attr;
    rec.Size = S_ISDIR(st.st_mode) ? 0 : static_cast<int64_t>(st.st_size);
    rec.Time = PackDosDateTime(st.st_mtime);
    return kNoError;
  }
  return kNoMoreFiles;
}

void Finder::FindClose() { state_.reset(); }

}  // namespace win
