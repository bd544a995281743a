// Files written whole or not at all. The new content goes to a temporary file
// created exclusively in the target's folder (O_EXCL | O_NOFOLLOW, a name
// unique to the process, so neither an existing file nor a planted link is
// ever written through) and is renamed over the target when it is complete.
// A reader, or a concurrent writer, sees the old file or a whole new one.
// The temporary is locked while it is written (it takes its name locked), so
// the temporaries a writer killed outright left behind are told from live
// ones: each Create removes those of its target that it can lock.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

class Env;

class AtomicFile {
 public:
  AtomicFile() = default;
  // An uncommitted temporary is removed; the target stays as it was.
  ~AtomicFile();
  AtomicFile(AtomicFile&& other) noexcept;
  AtomicFile& operator=(AtomicFile&& other) noexcept;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary for a new content of target (a host path). Returns
  // 0 or a DOS error: 3 when the folder is missing, 5 when the target is a
  // folder, a device, FIFO or socket (never replaced: Commit looks again) or,
  // unless allow_read_only, a read-only file. A file being replaced passes its
  // permission bits (not set-id bits) on to the new one.
  int Create(const std::filesystem::path& target, bool allow_read_only = false);
  // The same for a DOS path; an existing file keeps the spelling it has.
  int Create(const Env& env, const std::string& dos_path);

  bool IsOpen() const { return fd_ >= 0; }
  // The temporary's descriptor, for writing; -1 when none is open.
  int fd() const { return fd_; }
  // Writes all of data to the temporary: 0 or a DOS error (112 disk full).
  int Write(std::string_view data);

  // Closes the temporary and renames it onto the target. With replace false
  // an existing target is kept (183, already exists). Returns 0 or a DOS
  // error; the temporary is gone afterwards either way.
  int Commit(bool replace = true);
  // Closes and removes the temporary.
  void Discard();

  // The temporary's name in the target's folder (empty when none is open):
  // ".~", the target's name, this process and random bytes, ".tmp".
  const std::string& TempName() const { return temp_name_; }

 private:
  void Reset();
  void RemoveStaleTemporaries();
  int dir_fd_ = -1;
  int fd_ = -1;
  bool stale_removed_ = false;  // Create removed temporaries left by others
  std::string temp_name_;
  std::string target_name_;
  // Made for a DOS path: the environment whose folder listings learn of the
  // committed file.
  const Env* env_ = nullptr;
  std::filesystem::path target_;
};

namespace detail {

// Whether name has the form of an AtomicFile's temporary.
bool IsAtomicTempName(std::string_view name);
// Removes the regular files of the folder dir (a descriptor) whose names
// wanted accepts and whose lock can be taken at once (no live writer holds
// them); removed receives their names.
void RemoveUnlockedFiles(int dir, const std::function<bool(std::string_view)>& wanted,
                         std::vector<std::string>& removed);

}  // namespace detail

// Writes data as the whole file at target, through an AtomicFile. Returns 0
// or a DOS error; on failure the old file is unchanged and no temporary stays.
int WriteWholeFile(const std::filesystem::path& target, std::string_view data, bool replace = true);

// Gives the file at path the second name backup, so that both name the old
// content: a hard link, or a rename where the host has no links (moved is
// then true). Returns 0 or a DOS error; 183 when backup already exists.
int KeepAsBackup(const std::filesystem::path& path, const std::filesystem::path& backup,
                 bool& moved);
// Renames a host file back after a failed replacement: 0 or a DOS error.
int MoveBack(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace win
