// The DOS world the programs see, mapped onto a host folder laid out like a
// Wine prefix: drives are the symlinks in <prefix>/dosdevices, C: is drive_c.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "win/paths/folder_listings.h"

namespace win {

// A DOS path resolved to its host entry for the file operations: the host
// path (empty when the drive does not exist), what the command's folder
// listings say of the entry (EntryKind::kUnknown when they are not kept or do
// not know) and a descriptor of its listed folder for the *at calls (-1 if
// none).
struct HostEntry {
  std::string path;
  detail::EntryKind kind = detail::EntryKind::kUnknown;
  int folder = -1;
};

enum class DriveType {
  Unknown = 0,
  NoRootDir = 1,
  Removable = 2,
  Fixed = 3,
  Remote = 4,
  CdRom = 5
};

class Env {
 public:
  // Opens the prefix, creating dosdevices/c: -> ../drive_c, dosdevices/z: -> /
  // and drive_c/WINDOWS when they are missing. A relative prefix is made
  // absolute here, once, against the current folder at start: programs
  // started later change into other folders and hand the prefix on.
  explicit Env(std::filesystem::path prefix);

  // SURFKEEP_PREFIX, else ${XDG_DATA_HOME:-~/.local/share}/surfkeep.
  static std::filesystem::path DefaultPrefix();

  // Why the prefix could not be laid out ("cannot make the environment
  // folder PATH: REASON"); empty when it is usable. Front ends end with it.
  const std::string& LayoutError() const { return layout_error_; }

  const std::filesystem::path& Prefix() const { return prefix_; }
  // Whether the prefix folder itself did not exist and was made now (a front
  // end says so: a mistyped prefix would otherwise pass unnoticed).
  bool MadeNew() const { return made_new_; }

  // Host folder of a drive's root (the dosdevices link target), empty when the
  // drive does not exist.
  std::filesystem::path DriveRoot(char letter) const;
  // NoRootDir for a missing drive; else the type recorded in the prefix's
  // system.reg, else the host mount's kind, else fixed (A: and B: removable).
  DriveType GetDriveType(char letter) const;
  // Free bytes on a drive, -1 when the drive has no root.
  int64_t DiskFree(char letter) const;

  // Current drive letter (upper case) and per-drive current directories.
  char CurrentDrive() const { return current_drive_; }
  // "C:\" or "C:\SUB\DIR" (no trailing backslash but at the root).
  std::string CurrentDir(char drive = 0) const;
  // ChDir to a DOS path (may name another drive, which then becomes current).
  // Returns a DOS error code, 0 on success.
  int ChDir(const std::string& dos_path);

  // Full, normalised DOS path: drive letter in capitals, "\" separators, "."
  // and ".." resolved, trailing dots and blanks of each component dropped.
  // Empty when the path has no usable drive.
  std::string FullPath(const std::string& dos_path) const;

  // Host path of a DOS path. Each existing component is matched
  // case-insensitively (an exact match wins); components that do not exist are
  // kept as spelled. Empty when the drive does not exist.
  std::filesystem::path ToHost(const std::string& dos_path) const;
  // The same, with what the command's folder listings say of the entry
  // (EntryKind::kUnknown when they are not kept or do not know) and, when
  // given, a descriptor of its listed folder for the *at calls (-1 if none).
  std::filesystem::path ToHost(const std::string& dos_path, detail::EntryKind& kind,
                               int* folder = nullptr) const;
  // The same as a HostEntry, formed without the path splitting of
  // std::filesystem (the file operations' own calls).
  HostEntry Locate(const std::string& dos_path) const;

  // DOS path of a host path: through the drive whose root holds it (the longest
  // match), else through Z: (which maps "/"). Empty when none holds it.
  std::string FromHost(const std::filesystem::path& host_path) const;

  // Splits a DOS path into drive letter (0 if none) and the rest.
  static std::pair<char, std::string> SplitDrive(const std::string& dos_path);

  // While a ListingScope lives (one command's run), lookups use the folder
  // listings of folder_listings.h; the environment's file operations keep
  // them exact through Listings().
  class ListingScope {
   public:
    explicit ListingScope(const Env& env) : env_(env) { env_.listings_.Keep(); }
    ~ListingScope() { env_.listings_.Drop(); }
    ListingScope(const ListingScope&) = delete;
    ListingScope& operator=(const ListingScope&) = delete;

   private:
    const Env& env_;
  };
  detail::FolderListings& Listings() const { return listings_; }

 private:
  // Locate of a full path while folder listings are kept.
  void KeptToHost(const std::string& full, HostEntry& entry) const;
  // ToHost of a full path while they are not.
  std::filesystem::path UnkeptToHost(const std::string& full) const;

  std::filesystem::path prefix_;
  char current_drive_ = 'C';
  std::array<std::string, 26> current_dirs_;  // "\SUB\DIR" per drive, "\" at root
  std::string layout_error_;
  bool made_new_ = false;
  // A cache of what the file system holds: looking up names does not change
  // the environment.
  mutable detail::FolderListings listings_;
};

}  // namespace win
