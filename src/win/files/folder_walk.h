// A walk down the folders of one drive, for a search that visits every
// folder: each folder is opened and read once, its entries told apart by what
// the listing says of them (no status call per entry), and a folder's own
// status and DOS attribute are read from its open descriptor, where they
// decide whether it is entered. Links are followed wherever they lead (out of
// the drive's folder too: a profile kept elsewhere and linked into the drive
// is searched as the programs that open files through that path see it), and
// each folder is entered once under any name, so a link loop ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace win {

class Env;

class FolderWalk {
 public:
  struct Entry {
    // What the folder's listing says of an entry: a folder, something else
    // (a file, a device), or unknown (a link, or a host that does not tell).
    enum Kind : unsigned char { kFolder, kOther, kUnknown };
    std::string name;  // as it lies on the host
    Kind kind = kUnknown;
    uint32_t listed = 0;  // its place in the host's listing order
  };
  // A folder entered: its host path, its DOS attributes, and its entries
  // ("." and ".." left out) in the order a DOS listing of "*.*" gives them,
  // case-blind.
  struct Folder {
    std::string host;
    int attr = 0;
    std::vector<Entry> entries;
  };

  // The walk of one drive (its letter).
  FolderWalk(const Env& env, char drive);

  // Enters the drive's root: false when the drive is missing or its folder
  // cannot be read.
  bool EnterRoot(Folder& root);
  // Enters the folder that name, a DOS name made from entry of parent (the
  // entry's name, or a part of it), names in parent, as a DOS path component
  // is found: trailing dots and blanks dropped, the exact spelling first, else
  // the first entry that matches without case. dos_folder: the DOS path the
  // name ends (for a name that is no single component). False for a name that
  // names no folder or one that cannot be read, for a folder whose DOS
  // attributes hold any of skip_attr, and for a folder entered before under
  // any name.
  bool Enter(const Folder& parent, const Entry& entry, std::string_view name,
             const std::string& dos_folder, int skip_attr, Folder& sub);

 private:
  bool Read(const std::string& host, int skip_attr, Folder& folder);

  const Env& env_;
  std::string root_;  // the drive's host folder, empty when it is missing
  struct PairHash {
    size_t operator()(const std::pair<uint64_t, uint64_t>& p) const {
      return std::hash<uint64_t>{}(p.first * 0x9E3779B97F4A7C15ull ^ p.second);
    }
  };
  std::unordered_set<std::pair<uint64_t, uint64_t>, PairHash> seen_;  // device and inode
};

}  // namespace win
