#include "win/paths/folder_listings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "win/paths/ascii.h"
#include "win/paths/host_dir.h"

namespace fs = std::filesystem;

namespace win::detail {

namespace {

// Lookups of a folder answered by the file system before it is read whole:
// a folder visited once or twice costs no more than before.
constexpr int kLookupsBeforeListing = 4;

EntryKind KindOf(unsigned char d_type) {
  switch (d_type) {
    case DT_REG:
      return EntryKind::kFile;
    case DT_DIR:
      return EntryKind::kFolder;
    default:  // a link, a device, or a file system that does not say
      return EntryKind::kUnknown;
  }
}

// The folder and the name of a host path, as parent_path() and filename()
// would give them.
std::pair<std::string_view, std::string_view> SplitEntry(std::string_view entry) {
  const size_t cut = entry.rfind('/');
  if (cut == std::string_view::npos) return {{}, entry};
  return {entry.substr(0, cut == 0 ? 1 : cut), entry.substr(cut + 1)};
}

}  // namespace

void FolderListings::Drop() {
  if (keepers_ > 0 && --keepers_ == 0) {
    listings_.clear();
    lookups_.clear();
    roots_.fill(std::nullopt);
    folders_.clear();
  }
}

FolderListings::Descriptor& FolderListings::Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FolderListings::Descriptor::~Descriptor() {
  if (fd_ >= 0) ::close(fd_);
}

FolderListings::Listing* FolderListings::Read(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  Listing listing;
  listing.folder = Descriptor(fd);
  const int reading = ::dup(fd);
  DIR* d = reading >= 0 ? ::fdopendir(reading) : nullptr;
  if (d == nullptr) {
    if (reading >= 0) ::close(reading);
    return nullptr;
  }
  while (dirent* e = ::readdir(d)) {
    auto [spellings, fresh] =
        listing.folded.Add(UpperAscii(e->d_name), e->d_name, KindOf(e->d_type));
    if (!fresh) spellings->others.emplace_back(e->d_name, KindOf(e->d_type));
  }
  ::closedir(d);
  lookups_.erase(dir);
  return &(listings_[dir] = std::move(listing));
}

std::optional<std::string> FolderListings::Find(const std::string& dir, const std::string& name,
                                                EntryKind& kind) {
  kind = EntryKind::kUnknown;
  if (!Kept()) return FindEntryNoCase(dir, name);
  auto it = listings_.find(dir);
  Listing* listing = it == listings_.end() ? nullptr : &it->second;
  if (listing == nullptr) {
    int& lookups = lookups_[dir];
    if (lookups < kLookupsBeforeListing) {
      ++lookups;
      struct stat st;
      if (::lstat((dir + '/' + name).c_str(), &st) == 0) return name;
    }
    // A missing name costs a read of the folder anyway: keep what it shows.
    listing = Read(dir);
    if (listing == nullptr) return std::nullopt;
  }
  return Probe(*listing, name, kind);
}

std::optional<std::string> FolderListings::Probe(const Listing& listing, const std::string& name,
                                                 EntryKind& kind) const {
  // One lookup tells a missing name, and finds the entry of a name with one
  // spelling; of several spellings the exact one wins.
  const Listing::Spellings* found = listing.folded.Find(UpperAscii(name));
  if (found == nullptr) {
    kind = EntryKind::kMissing;
    return std::nullopt;
  }
  const Listing::Spellings& spellings = *found;
  if (spellings.first != name) {
    for (const auto& [other, other_kind] : spellings.others) {
      if (other == name) {
        kind = other_kind;
        return name;
      }
    }
  }
  kind = spellings.kind;
  return spellings.first;
}

std::optional<std::string> FolderListings::FindIn(ResolvedFolder& folder, const std::string& name,
                                                  EntryKind& kind) {
  if (folder.listing != nullptr) {
    kind = EntryKind::kUnknown;
    return Probe(*static_cast<const Listing*>(folder.listing), name, kind);
  }
  std::optional<std::string> found = Find(folder.host, name, kind);
  if (auto it = listings_.find(folder.host); it != listings_.end()) {
    folder.listing = &it->second;
  }
  return found;
}

int FolderListings::FolderDescriptor(const ResolvedFolder& folder) const {
  return folder.listing == nullptr ? -1 : static_cast<const Listing*>(folder.listing)->folder.get();
}

ResolvedFolder* FolderListings::Folder(std::string_view dos_folder) {
  auto it = folders_.find(dos_folder);
  return it == folders_.end() ? nullptr : &it->second;
}

ResolvedFolder* FolderListings::SetFolder(const std::string& dos_folder, ResolvedFolder folder) {
  if (!Kept()) return nullptr;
  return &(folders_[dos_folder] = std::move(folder));
}

std::optional<fs::path> FolderListings::DriveRoot(char letter) const {
  return Kept() ? roots_[UpperAsciiChar(letter) - 'A'] : std::nullopt;
}

void FolderListings::SetDriveRoot(char letter, const fs::path& root) {
  if (Kept()) roots_[UpperAsciiChar(letter) - 'A'] = root;
}

void FolderListings::DropFolders(std::string_view dir, bool with_itself) {
  std::erase_if(folders_, [&](const auto& f) {
    const std::string& host = f.second.host;
    // An entry made in a folder taken for missing shows it exists after all.
    if (host.size() == dir.size()) return (with_itself || !f.second.exists) && host == dir;
    return host.size() > dir.size() && host[dir.size()] == '/' &&
           host.compare(0, dir.size(), dir) == 0;
  });
}

void FolderListings::Added(std::string_view entry, EntryKind kind) {
  const auto [dir, name] = SplitEntry(entry);
  // Only the folders resolved through the entry's folder can change: a new
  // name there may be one of their components.
  DropFolders(dir, false);
  auto it = listings_.find(dir);
  if (it == listings_.end()) return;
  Listing& listing = it->second;
  auto [added, fresh] = listing.folded.Add(UpperAscii(name), std::string(name), kind);
  if (fresh) return;
  Listing::Spellings& spellings = *added;
  if (spellings.first == name) {
    spellings.kind = kind;
    return;
  }
  for (auto& [other, other_kind] : spellings.others) {
    if (other == name) {
      other_kind = kind;
      return;
    }
  }
  // Another spelling of the name: where the new one comes in the listing
  // order only a new read can tell.
  Forget(dir);
}

void FolderListings::Removed(std::string_view entry) {
  const auto split = SplitEntry(entry);
  const std::string_view dir = split.first;
  const std::string_view name = split.second;
  Forget(entry);  // a removed folder's own listings
  DropFolders(dir, false);
  auto it = listings_.find(dir);
  if (it == listings_.end()) return;
  Listing& listing = it->second;
  const std::string upper = UpperAscii(name);
  Listing::Spellings* found = listing.folded.Find(upper);
  if (found == nullptr) return;
  Listing::Spellings& spellings = *found;
  if (spellings.first == name) {
    if (spellings.others.empty()) {
      listing.folded.Erase(upper);
    } else {
      // Other spellings remain; which of them comes first in the listing
      // order only a new read can tell.
      Forget(dir);
    }
    return;
  }
  std::erase_if(spellings.others, [&](const auto& other) { return other.first == name; });
}

void FolderListings::Forget(std::string_view key) {
  // The folder and every folder inside it, and the folders resolved to them
  // (which point at their listings).
  DropFolders(key, true);
  auto inside = [key](const std::string& other) {
    return other.size() >= key.size() && other.compare(0, key.size(), key) == 0 &&
           (other.size() == key.size() || other[key.size()] == '/');
  };
  std::erase_if(listings_, [&](const auto& l) { return inside(l.first); });
  std::erase_if(lookups_, [&](const auto& l) { return inside(l.first); });
}

}  // namespace win::detail
