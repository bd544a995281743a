/*
 * Maps DOS paths to host paths and back over a prefix folder whose dosdevices links are the
 * drives. FullPath first completes a path from the current drive and that drive's current folder;
 * Locate then resolves it through the folder listings while they are kept, else through
 * UnkeptToHost, and ToHost wraps Locate. ChDir changes the state that relative paths depend on.
 * FromHost goes the other way by comparing canonical drive roots. DriveRoot serves both directions
 * and hands what it finds to listings_.
 */
#include "win/paths/env.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstdlib>
#include <vector>

#include "win/files/errors.h"
#include "win/paths/ascii.h"
#include "win/paths/drive_type.h"
#include "win/paths/host_dir.h"

namespace fs = std::filesystem;

namespace win {

namespace {

bool IsDriveLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Empty parts are kept, so "\A\" gives "", "A" and "". The callers skip the empty ones.
std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts.push_back(cur);
  return parts;
}

// symlink_status does not follow the link, so a link whose target is gone counts as present and is
// left alone.
void EnsureLink(const fs::path& link, const fs::path& target) {
  std::error_code ec;
  if (fs::symlink_status(link, ec).type() == fs::file_type::not_found) {
    fs::create_directory_symlink(target, link, ec);
  }
}

}  // namespace

Env::Env(fs::path prefix) : prefix_(std::move(prefix)) {
  // Every front end makes its Env first, before any file is opened.
  detail::ReserveStandardDescriptors();
  for (auto& d : current_dirs_) d = "\\";
  std::error_code ec;
  if (prefix_.is_relative()) {
    fs::path absolute = fs::absolute(prefix_, ec);
    if (!ec) prefix_ = absolute.lexically_normal();
  }
  // The layout is made on first use only: an existing prefix (a Wine prefix
  // the user points us at) keeps the drives it has, even without C: or Z:.
  if (fs::exists(prefix_ / "dosdevices", ec)) return;
  // Asked before create_directories, which makes the prefix folder along with dosdevices.
  const bool folder_existed = fs::exists(prefix_, ec);
  fs::create_directories(prefix_ / "dosdevices", ec);
  if (ec) {
    layout_error_ = "cannot make the environment folder " + prefix_.string() + ": " + ec.message();
    return;
  }
  made_new_ = !folder_existed;
  // Also asked before the folder is made: the answer picks the spelling of the Windows folder
  // below.
  bool fresh_c = !fs::exists(prefix_ / "drive_c", ec);
  fs::create_directories(prefix_ / "drive_c", ec);
  EnsureLink(prefix_ / "dosdevices" / "c:", "../drive_c");
  EnsureLink(prefix_ / "dosdevices" / "z:", "/");
  // Goes through the c: link just made, so it has to come after EnsureLink. The search ignores
  // case, so a folder already there as "windows" does not get a second one beside it.
  fs::path c_root = DriveRoot('C');
  if (!c_root.empty() && !detail::FindEntryNoCase(c_root, "WINDOWS")) {
    fs::create_directories(c_root / (fresh_c ? "WINDOWS" : "windows"), ec);
  }
}

fs::path Env::DefaultPrefix() {
  // A variable that is set but empty counts as not set, here and for XDG_DATA_HOME.
  if (const char* p = std::getenv("SURFKEEP_PREFIX"); p != nullptr && *p != '\0') return p;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x != nullptr && *x != '\0') {
    return fs::path(x) / "surfkeep";
  }
  const char* home = std::getenv("HOME");
  return fs::path(home != nullptr ? home : ".") / ".local" / "share" / "surfkeep";
}

fs::path Env::DriveRoot(char letter) const {
  if (!IsDriveLetter(letter)) return {};
  // An empty path is an answer too: a drive found missing is handed to the listings as an empty
  // path below. Without an answer the disk is asked.
  if (auto kept = listings_.DriveRoot(letter)) return *kept;
  char lower = LowerAsciiChar(letter);
  fs::path link = prefix_ / "dosdevices" / (std::string(1, lower) + ":");
  struct stat st;
  // stat follows the link, so a drive whose link dangles or leads to a file does not exist.
  if (::stat(link.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) link.clear();
  listings_.SetDriveRoot(letter, link);
  return link;
}

DriveType Env::GetDriveType(char letter) const {
  fs::path root = DriveRoot(letter);
  if (root.empty()) return DriveType::NoRootDir;
  if (auto recorded = detail::RecordedDriveType(prefix_ / "system.reg", LowerAsciiChar(letter))) {
    return *recorded;
  }
  if (auto host = detail::HostDriveType(root)) return *host;
  char u = UpperAsciiChar(letter);
  if (u == 'A' || u == 'B') return DriveType::Removable;
  return DriveType::Fixed;
}

int64_t Env::DiskFree(char letter) const {
  fs::path root = DriveRoot(letter);
  if (root.empty()) return -1;
  struct statvfs sv;
  if (::statvfs(root.c_str(), &sv) != 0) return -1;
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
  // bytes give 4096000. Both are widened first so that the product is formed in 64 bits.
  return static_cast<int64_t>(sv.f_bavail) * static_cast<int64_t>(sv.f_frsize);
}

std::string Env::CurrentDir(char drive) const {
  char d = drive == 0 ? current_drive_ : UpperAsciiChar(drive);
  if (!IsDriveLetter(d)) return {};
  return std::string(1, d) + ":" + current_dirs_[d - 'A'];
}

std::pair<char, std::string> Env::SplitDrive(const std::string& dos_path) {
  if (dos_path.size() >= 2 && dos_path[1] == ':' && IsDriveLetter(dos_path[0])) {
    return {UpperAsciiChar(dos_path[0]), dos_path.substr(2)};
  }
  return {0, dos_path};
}

namespace {

// A path that FullPath gives back as it is (but for the drive letter's case):
// drive, colon, backslash and components joined by single backslashes, none
// of them empty, "." or "..", or ending in a dot or a blank.
bool IsFullAlready(const std::string& p) {
  if (p.size() < 3 || !IsDriveLetter(p[0]) || p[1] != ':' || p[2] != '\\') return false;
  if (p.size() == 3) return true;
  size_t start = 3;
  // Runs one step past the last character so that the last component is checked like the others.
  // For "C:\A\" the step at i = 5 finds start = 5, an empty component, and the path goes the long
  // way.
  for (size_t i = 3; i <= p.size(); ++i) {
    if (i < p.size() && p[i] == '/') return false;
    if (i < p.size() && p[i] != '\\') continue;
    if (i == start) return false;                          // empty component
    if (p[i - 1] == '.' || p[i - 1] == ' ') return false;  // ".", ".." or a trailing dot
    start = i + 1;
  }
  return true;
}

}  // namespace

std::string Env::FullPath(const std::string& dos_path) const {
  if (IsFullAlready(dos_path)) {
    std::string full = dos_path;
    full[0] = UpperAsciiChar(full[0]);
    return full;
  }
  auto [drive, rest] = SplitDrive(dos_path);
  if (drive == 0) {
    // "\\server\share" names are not supported.
    if (rest.size() >= 2 && (rest[0] == '\\' || rest[0] == '/') &&
        (rest[1] == '\\' || rest[1] == '/')) {
      return {};
    }
    drive = current_drive_;
  }
  std::string combined = rest;
  // A path without a leading separator starts from the current folder of its own drive, which need
  // not be the current drive. With \SUB current on C:, "C:..\A" becomes "\SUB\..\A" and ends as
  // "C:\A".
  if (combined.empty() || (combined[0] != '\\' && combined[0] != '/')) {
    combined = current_dirs_[drive - 'A'] + "\\" + combined;
  }
  std::vector<std::string> out;
  for (const std::string& raw : SplitComponents(combined)) {
    std::string part = detail::NormaliseComponent(raw);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // At the root there is nothing to take off, so ".." stays there.
      if (!out.empty()) out.pop_back();
      continue;
    }
    out.push_back(part);
  }
  std::string full(1, drive);
  full += ":";
  if (out.empty()) return full + "\\";
  for (const std::string& p : out) full += "\\" + p;
  return full;
}

fs::path Env::ToHost(const std::string& dos_path) const {
  detail::EntryKind kind;
  return ToHost(dos_path, kind);
}

fs::path Env::ToHost(const std::string& dos_path, detail::EntryKind& kind, int* folder) const {
  HostEntry entry = Locate(dos_path);
  kind = entry.kind;
  if (folder != nullptr) *folder = entry.folder;
  return fs::path(std::move(entry.path));
}

HostEntry Env::Locate(const std::string& dos_path) const {
  HostEntry entry;
  const std::string full = FullPath(dos_path);
  // The entry goes back as it was made: empty path, kind unknown, no descriptor.
  if (full.empty()) return entry;
  if (listings_.Kept() && IsDriveLetter(full[0])) {
    KeptToHost(full, entry);
  } else {
    entry.path = UnkeptToHost(full).native();
  }
  return entry;
}

// Resolves the folder part once and keeps the result under its DOS name, so further files of the
// same folder need a lookup of the last component alone.
void Env::KeptToHost(const std::string& full, HostEntry& entry) const {
  if (full.size() == 3) {  // "C:\"
    entry.path = DriveRoot(full[0]).native();
    return;
  }
  const size_t cut = full.rfind('\\');
  // For "C:\A\B.TXT" cut is 4 and the folder is "C:\A", whose components start at index 3. For
  // "C:\X" cut is 2 and the folder is "C:", which has none.
  const std::string_view folder = std::string_view(full).substr(0, cut);  // "C:" in the root
  detail::ResolvedFolder* resolved = listings_.Folder(folder);
  if (resolved == nullptr) {
    detail::ResolvedFolder r;
    r.host = DriveRoot(full[0]).native();
    if (r.host.empty()) return;
    r.exists = true;
    for (const std::string& part : SplitComponents(std::string(folder.substr(cut > 2 ? 3 : 2)))) {
      if (part.empty()) continue;
      detail::EntryKind part_kind;
      std::optional<std::string> found;
      // Below a component that was not found nothing can exist, so the remaining ones are added as
      // spelled without a search.
      if (r.exists) found = listings_.Find(r.host, part, part_kind);
      r.exists = found.has_value();
      r.host += '/';
      r.host += found ? *found : part;
    }
    resolved = listings_.SetFolder(std::string(folder), std::move(r));
    if (resolved == nullptr) return;
  }
  const std::string name = full.substr(cut + 1);
  std::optional<std::string> found;
  // For a missing folder the kind stays unknown and the descriptor stays -1.
  if (resolved->exists) {
    found = listings_.FindIn(*resolved, name, entry.kind);
    entry.folder = listings_.FolderDescriptor(*resolved);
  }
  const std::string& spelled = found ? *found : name;
  entry.path.reserve(resolved->host.size() + 1 + spelled.size());
  entry.path = resolved->host;
  entry.path += '/';
  entry.path += spelled;
}

fs::path Env::UnkeptToHost(const std::string& full) const {
  // A path that exists exactly as spelled resolves to itself: every component
  // would be found by its exact name first. One lookup instead of one per
  // component (and none for the drive: a missing drive fails it too).
  std::string rest = full.substr(3);
  while (!rest.empty() && rest.back() == '\\') rest.pop_back();
  if (!rest.empty() && rest.find("\\\\") == std::string::npos && IsDriveLetter(full[0])) {
    char lower = LowerAsciiChar(full[0]);
    std::string exact = (prefix_ / "dosdevices").native() + '/' + lower + ":/" + rest;
    for (size_t i = exact.size() - rest.size(); i < exact.size(); ++i) {
      if (exact[i] == '\\') exact[i] = '/';
    }
    struct stat st;
    // lstat accepts a last component that is a dangling link, since the name itself exists.
    if (::lstat(exact.c_str(), &st) == 0) return exact;
  }
  fs::path host = DriveRoot(full[0]);
  if (host.empty()) return {};
  bool exists = true;
  // With only "docs" on the disk, "C:\Docs\New\a.txt" becomes docs/New/a.txt under the drive's
  // root: the first part takes its host spelling, the rest keep theirs.
  for (const std::string& part : SplitComponents(full.substr(3))) {
    if (part.empty()) continue;
    if (exists) {
      if (auto found = detail::FindEntryNoCase(host, part)) {
        host /= *found;
        continue;
      }
      exists = false;
    }
    host /= part;
  }
  return host;
}

std::string Env::FromHost(const fs::path& host_path) const {
  std::error_code ec;
  // Links are resolved here and in the drive roots below, so that the two can be compared part by
  // part.
  fs::path target = fs::weakly_canonical(fs::absolute(host_path, ec), ec);
  char best = 0;
  size_t best_len = 0;
  fs::path best_root;
  for (char d = 'A'; d <= 'Z'; ++d) {
    fs::path root = DriveRoot(d);
    if (root.empty()) continue;
    fs::path canon = fs::weakly_canonical(root, ec);
    if (ec) continue;
    auto rel = target.lexically_relative(canon);
    // A relative path that begins with ".." leaves the root, so this drive does not hold the
    // target.
    if (rel.empty() || *rel.begin() == "..") continue;
    size_t len = canon.native().size();
    // The longest root wins: with C: at /p/drive_c and Z: at /, the path /p/drive_c/X gives "C:\X"
    // and not "Z:\p\drive_c\X". Between roots of equal length the earlier letter stays.
    if (best == 0 || len > best_len) {
      best = d;
      best_len = len;
      best_root = canon;
    }
  }
  if (best == 0) return {};
  std::string out(1, best);
  out += ":";
  fs::path rel = target.lexically_relative(best_root);
  // The target is the root itself, and "." must not become a component.
  if (rel == ".") return out + "\\";
  for (const auto& part : rel) out += "\\" + part.string();
  return out;
}

int Env::ChDir(const std::string& dos_path) {
  std::string full = FullPath(dos_path);
  if (full.empty()) return kPathNotFound;
  // Tested ahead of the folder so that a missing drive gets its own error code.
  if (DriveRoot(full[0]).empty()) return kInvalidDrive;
  struct stat st;
  fs::path host = ToHost(full);
  if (::stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNotFound;
  // Changed after the checks have passed, so a failed call leaves the current drive and folder as
  // they were. The folder is stored without its drive: "D:\SUB" is kept as "\SUB" in slot 3.
  current_drive_ = full[0];
  current_dirs_[full[0] - 'A'] = full.substr(2);
  return kNoError;
}

}  // namespace win
