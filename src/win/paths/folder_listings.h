// Listings of host folders, kept while a command runs, for the case-blind
// lookups of DOS path components: in a folder that one command visits again
// and again (the cache folder, the local save folder) a lookup then costs a
// hash probe instead of a directory read. The environment's own file
// operations (create, rename, delete, make and remove a folder) keep the
// listings exact; a change made by another program is seen at the next
// command, or at once when an open or status call of a listed entry finds
// it gone (the folder is then read again).
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "win/paths/folded_names.h"

namespace win::detail {

// What a listing says of an entry: unknown (its folder is not listed, or the
// listing cannot tell, as for a symbolic link or a device), missing, a
// regular file or a folder.
enum class EntryKind : unsigned char { kUnknown, kMissing, kFile, kFolder };

// A DOS folder already resolved to its host folder during the command.
struct ResolvedFolder {
  std::string host;
  bool exists = false;  // every component of it was found
  // Its listing once read (valid while the folder stays resolved).
  const void* listing = nullptr;
};

class FolderListings {
 public:
  // While at least one Keep() is open, listings are kept; the last Drop()
  // forgets them all.
  void Keep() { ++keepers_; }
  void Drop();
  bool Kept() const { return keepers_ > 0; }

  // The entry of dir spelled exactly as name, else the first one that
  // matches regardless of case (in the folder's listing order); nothing when
  // none. A folder is read once it has been asked about a few times or a
  // name was missing from it.
  // kind: what the listing says of the entry found (or missing).
  std::optional<std::string> Find(const std::string& dir, const std::string& name, EntryKind& kind);

  // DOS folders (full paths without the trailing backslash) resolved to host
  // folders; a change the environment makes in a host folder forgets those
  // resolved through it.
  ResolvedFolder* Folder(std::string_view dos_folder);
  ResolvedFolder* SetFolder(const std::string& dos_folder, ResolvedFolder folder);
  // Find in a resolved folder that exists.
  std::optional<std::string> FindIn(ResolvedFolder& folder, const std::string& name,
                                    EntryKind& kind);
  // A descriptor of a listed folder for the *at calls (fstatat, openat),
  // which then need not walk the whole path again; -1 when there is none.
  int FolderDescriptor(const ResolvedFolder& folder) const;

  // Host drive roots, looked up once while listings are kept.
  std::optional<std::filesystem::path> DriveRoot(char letter) const;
  void SetDriveRoot(char letter, const std::filesystem::path& root);

  // The environment made, removed or renamed an entry (host paths).
  void Added(std::string_view entry, EntryKind kind);
  void Removed(std::string_view entry);
  // An entry was found to differ from its folder's listing: read the folder
  // (and the folders inside it) again.
  void Forget(std::string_view dir);

 private:
  // An open folder, closed with its listing.
  class Descriptor {
   public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept;
    ~Descriptor();
    int get() const { return fd_; }

   private:
    int fd_ = -1;
  };
  struct Listing {
    Descriptor folder;
    // Every name by its upper-case form: the first spelling in listing order
    // with its kind, and the other spellings (as another system may leave
    // them) with theirs.
    struct Spellings {
      // Made in place by the map (clang 14 has no parenthesised aggregate
      // initialisation).
      Spellings(std::string first_spelling, EntryKind first_kind)
          : first(std::move(first_spelling)), kind(first_kind) {}
      std::string first;
      EntryKind kind;
      std::vector<std::pair<std::string, EntryKind>> others;
    };
    FoldedNames<Spellings> folded;
  };
  // Maps by a text key, looked up by any view of one.
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  template <typename T>
  using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

  Listing* Read(const std::string& dir);
  // Forgets the resolved folders inside host folder dir, and dir's own when
  // with_itself is set or when it was taken for missing.
  void DropFolders(std::string_view dir, bool with_itself);
  std::optional<std::string> Probe(const Listing& listing, const std::string& name,
                                   EntryKind& kind) const;

  int keepers_ = 0;
  TextMap<Listing> listings_;
  // Lookups answered by the file system, per folder not listed yet.
  TextMap<int> lookups_;
  std::array<std::optional<std::filesystem::path>, 26> roots_;
  TextMap<ResolvedFolder> folders_;
};

}  // namespace win::detail
