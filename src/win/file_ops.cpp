/*
 * File and folder operations that resolve a DOS path, act on the host file and answer in DOS
 * terms. Queries give -1 or false for what they cannot find, and the changing operations return an
 * error code. Refusals that POSIX would not make itself, such as deleting a read-only file or
 * renaming onto another one, are tested before the host call.
 */
#include "win/file_ops.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "win/dos_time.h"
#include "win/errors.h"
#include "win/file_attributes.h"
#include "win/host_file_posix.h"

namespace fs = std::filesystem;

namespace win {

using detail::LstatHost;
using detail::NoWriteBits;
using detail::OpenError;
using detail::StatHost;

int64_t FileAge(const Env& env, const std::string& dos_path) {
  fs::path host = env.ToHost(dos_path);
  struct stat st;
  if (host.empty() || !StatHost(host, st) || S_ISDIR(st.st_mode)) return -1;
  return PackDosDateTime(st.st_mtime);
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
  // The -1 of a missing path has its folder bit set as well, so without the sign test it would
  // pass for a folder.
  return a >= 0 && (a & faDirectory) != 0;
}

int DeleteFile(const Env& env, const std::string& dos_path) {
  fs::path host = env.ToHost(dos_path);
  if (host.empty()) return kPathNotFound;
  struct stat st;
  if (!LstatHost(host, st)) return OpenError(host, errno);
  if (S_ISDIR(st.st_mode)) return kAccessDenied;
  // unlink needs write permission on the folder, not on the file, so the host alone would let this
  // one go.
  if (NoWriteBits(st)) return kAccessDenied;  // the read-only attribute
  if (::unlink(host.c_str()) != 0) return DosErrorFromErrno(errno);
  return kNoError;
}

int RenameFile(const Env& env, const std::string& from, const std::string& to) {
  fs::path src = env.ToHost(from);
  fs::path dst = env.ToHost(to);
  if (src.empty() || dst.empty()) return kPathNotFound;
  struct stat from_st, to_st;
  if (!LstatHost(src, from_st)) return OpenError(src, errno);
  if (LstatHost(dst, to_st)) {
    // Onto another file is refused; onto itself in another spelling renames
    // it to that spelling, as a case-blind file system does.
    if (from_st.st_dev != to_st.st_dev || from_st.st_ino != to_st.st_ino) return kAlreadyExists;
    std::string full = env.FullPath(to);
    // The last part comes from the caller's path: C:\A\New.txt gives New.txt. Renaming to the
    // spelling already on disk would change nothing.
    dst = dst.parent_path() / full.substr(full.rfind('\\') + 1);
  }
  if (::rename(src.c_str(), dst.c_str()) != 0) return OpenError(dst, errno);
  return kNoError;
}

int ReplaceFile(const Env& env, const std::string& from, const std::string& to) {
  fs::path src = env.ToHost(from);
  fs::path dst = env.ToHost(to);
  if (src.empty() || dst.empty()) return kPathNotFound;
  // A read-only file is not replaced, as it could not be emptied either.
  struct stat st;
  // rename does not look at the target's own write bits, hence this test. A missing target passes
  // it.
  if (StatHost(dst, st) && !S_ISDIR(st.st_mode) && NoWriteBits(st)) return kAccessDenied;
  // Unlike RenameFile, this relies on rename displacing an existing file in one step.
  if (::rename(src.c_str(), dst.c_str()) != 0) return OpenError(dst, errno);
  return kNoError;
}

int CreateDir(const Env& env, const std::string& dos_path) {
  fs::path host = env.ToHost(dos_path);
  if (host.empty()) return kPathNotFound;
  if (::mkdir(host.c_str(), 0777) != 0) {
    // For mkdir, ENOENT means that a parent folder is missing, so it is reported as a path error.
    return errno == ENOENT ? kPathNotFound : DosErrorFromErrno(errno);
  }
  return kNoError;
}

int RemoveDir(const Env& env, const std::string& dos_path) {
  fs::path host = env.ToHost(dos_path);
  if (host.empty()) return kPathNotFound;
  // rmdir takes only empty folders, so contents are never removed along with one.
  if (::rmdir(host.c_str()) != 0) return errno == ENOENT ? kPathNotFound : DosErrorFromErrno(errno);
  return kNoError;
}

}  // namespace win
