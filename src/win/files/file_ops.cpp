#include "win/files/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "win/files/dos_time.h"
#include "win/files/errors.h"
#include "win/files/file_attributes.h"
#include "win/files/host_file_posix.h"

namespace fs = std::filesystem;

namespace win {

using detail::AtPath;
using detail::AtPathOf;
using detail::LstatHost;
using detail::NoWriteBits;
using detail::OpenError;
using detail::StatHost;

namespace {

detail::EntryKind KindOf(const struct stat& st) {
  return S_ISREG(st.st_mode)   ? detail::EntryKind::kFile
         : S_ISDIR(st.st_mode) ? detail::EntryKind::kFolder
                               : detail::EntryKind::kUnknown;
}

// An entry of the given kind renamed from src to dst (host paths).
void Moved(const Env& env, const std::string& src, const std::string& dst, detail::EntryKind kind) {
  env.Listings().Removed(src);
  env.Listings().Added(dst, kind);
}

}  // namespace

namespace {

// stat of a looked-up entry; a listed entry found gone makes its folder be
// read again.
// folder: a descriptor of the entry's listed folder, or -1.
bool StatEntry(const Env& env, const std::string& host, struct stat& st, int folder = -1) {
  if (host.empty()) return false;
  const AtPath at = AtPathOf(host, folder);
  if (::fstatat(at.dir, at.name, &st, 0) == 0) return true;
  if (errno == ENOENT) env.Listings().Forget(fs::path(host).parent_path().native());
  return false;
}

}  // namespace

int64_t FileAge(const Env& env, const std::string& dos_path) {
  const HostEntry e = env.Locate(dos_path);
  if (e.kind == detail::EntryKind::kMissing || e.kind == detail::EntryKind::kFolder) return -1;
  struct stat st;
  if (!StatEntry(env, e.path, st, e.folder) || S_ISDIR(st.st_mode)) return -1;
  return PackDosDateTime(st.st_mtime);
}

bool IsFileEntry(const Env& env, const std::string& dos_path) {
  const HostEntry e = env.Locate(dos_path);
  if (e.path.empty()) return false;
  switch (e.kind) {
    case detail::EntryKind::kMissing:
      return false;
    case detail::EntryKind::kFile:
      return true;
    case detail::EntryKind::kFolder:
      return false;
    default: {
      struct stat st;
      return StatEntry(env, e.path, st, e.folder) && !S_ISDIR(st.st_mode);
    }
  }
}

bool EntryExists(const Env& env, const std::string& dos_path) {
  const HostEntry e = env.Locate(dos_path);
  if (e.path.empty() || e.kind == detail::EntryKind::kMissing) return false;
  if (e.kind != detail::EntryKind::kUnknown) return true;
  const AtPath at = AtPathOf(e.path, e.folder);
  struct stat st;
  return ::fstatat(at.dir, at.name, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

int64_t FileSize(const Env& env, const std::string& dos_path) {
  fs::path host = env.ToHost(dos_path);
  struct stat st;
  if (host.empty() || !StatHost(host, st) || S_ISDIR(st.st_mode)) return -1;
  return st.st_size;
}

bool FileExists(const Env& env, const std::string& dos_path) {
  int a = GetFileAttributes(env, dos_path);
  return a >= 0 && (a & faDirectory) == 0;
}

bool DirectoryExists(const Env& env, const std::string& dos_path) {
  int a = GetFileAttributes(env, dos_path);
  return a >= 0 && (a & faDirectory) != 0;
}

namespace {

// DeleteFile of a located entry; seen: the caller has seen it to be a
// regular file with write bits, so it is not looked at first.
int DeleteEntry(const Env& env, const HostEntry& e, bool seen) {
  const std::string& host = e.path;
  if (host.empty()) return kPathNotFound;
  const AtPath at = AtPathOf(host, e.folder);
  if (!seen) {
    struct stat st;
    if (::fstatat(at.dir, at.name, &st, AT_SYMLINK_NOFOLLOW) != 0) return OpenError(host, errno);
    if (S_ISDIR(st.st_mode) || detail::IsSpecialFile(st)) return kAccessDenied;
    if (NoWriteBits(st)) return kAccessDenied;  // the read-only attribute
  }
  if (::unlinkat(at.dir, at.name, 0) != 0) {
    if (!seen || errno != ENOENT) return DosErrorFromErrno(errno);
    // Gone although the listing showed it.
    env.Listings().Forget(fs::path(host).parent_path().native());
    return OpenError(host, ENOENT);
  }
  env.Listings().Removed(host);
  return kNoError;
}

}  // namespace

int DeleteFile(const Env& env, const std::string& dos_path) {
  return DeleteEntry(env, env.Locate(dos_path), false);
}

int DeleteSeenFile(const Env& env, const std::string& dos_path, bool read_only) {
  const HostEntry e = env.Locate(dos_path);
  const bool listed = e.kind == detail::EntryKind::kFile;
  if (listed && read_only) return kAccessDenied;
  return DeleteEntry(env, e, listed);
}

int RenameFile(const Env& env, const std::string& from, const std::string& to) {
  const HostEntry from_entry = env.Locate(from);
  HostEntry to_entry = env.Locate(to);
  const std::string& src = from_entry.path;
  std::string dst = std::move(to_entry.path);
  detail::EntryKind from_kind = from_entry.kind;
  if (src.empty() || dst.empty()) return kPathNotFound;
  // A device, FIFO or socket keeps its name; a file its listing shows needs
  // no look.
  struct stat from_st;
  if (from_kind != detail::EntryKind::kFile) {
    if (!LstatHost(src, from_st)) return OpenError(src, errno);
    if (detail::IsSpecialFile(from_st)) return kAccessDenied;
    from_kind = KindOf(from_st);
  }
  // Moved in one call only where nothing holds the new name; what holds it
  // (the entry itself in another spelling, or another one), a host that
  // cannot tell, and errors are sorted out below.
  const AtPath s = AtPathOf(src, from_entry.folder);
  const AtPath d = AtPathOf(dst, to_entry.folder);
  if (::renameat2(s.dir, s.name, d.dir, d.name, RENAME_NOREPLACE) == 0) {
    Moved(env, src, dst, from_kind);
    return kNoError;
  }
  struct stat to_st;
  if (!LstatHost(src, from_st)) return OpenError(src, errno);
  if (LstatHost(dst, to_st)) {
    // Onto another file is refused; onto itself in another spelling renames
    // it to that spelling, as a case-blind file system does.
    if (from_st.st_dev != to_st.st_dev || from_st.st_ino != to_st.st_ino) return kAlreadyExists;
    std::string full = env.FullPath(to);
    dst = (fs::path(dst).parent_path() / full.substr(full.rfind('\\') + 1)).native();
  }
  if (::rename(src.c_str(), dst.c_str()) != 0) return OpenError(dst, errno);
  Moved(env, src, dst, KindOf(from_st));
  return kNoError;
}

int ReplaceFile(const Env& env, const std::string& from, const std::string& to) {
  fs::path src = env.ToHost(from);
  fs::path dst = env.ToHost(to);
  if (src.empty() || dst.empty()) return kPathNotFound;
  // A read-only file is not replaced, as it could not be emptied either; a
  // device, FIFO or socket is neither replaced nor moved.
  struct stat st;
  if (StatHost(dst, st) && !S_ISDIR(st.st_mode) && NoWriteBits(st)) return kAccessDenied;
  if (LstatHost(dst, st) && detail::IsSpecialFile(st)) return kAccessDenied;
  struct stat from_st;
  if (!LstatHost(src, from_st)) return OpenError(src, errno);
  if (detail::IsSpecialFile(from_st)) return kAccessDenied;
  if (::rename(src.c_str(), dst.c_str()) != 0) return OpenError(dst, errno);
  Moved(env, src, dst, KindOf(from_st));
  return kNoError;
}

int CreateDir(const Env& env, const std::string& dos_path) {
  fs::path host = env.ToHost(dos_path);
  if (host.empty()) return kPathNotFound;
  if (::mkdir(host.c_str(), 0777) != 0) {
    return errno == ENOENT ? kPathNotFound : DosErrorFromErrno(errno);
  }
  env.Listings().Added(host.native(), detail::EntryKind::kFolder);
  return kNoError;
}

int RemoveDir(const Env& env, const std::string& dos_path) {
  fs::path host = env.ToHost(dos_path);
  if (host.empty()) return kPathNotFound;
  if (::rmdir(host.c_str()) != 0) return errno == ENOENT ? kPathNotFound : DosErrorFromErrno(errno);
  env.Listings().Removed(host.native());
  return kNoError;
}

}  // namespace win
