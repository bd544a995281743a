// The host calls of the file layer: status, permission bits, the
// user.DOSATTRIB extended attribute and opening, with errno turned into DOS
// error codes.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "win/paths/env.h"

namespace win::detail {

// stat of a host path; false when it does not exist.
bool StatHost(const std::string& host, struct stat& st);
// lstat: the entry itself, a symbolic link not followed.
bool LstatHost(const std::string& host, struct stat& st);
// No write permission bit at all: the DOS read-only attribute.
inline bool NoWriteBits(const struct stat& st) { return (st.st_mode & 0222) == 0; }
// A device, FIFO or socket: an entry the programs never replace, rename or
// remove (only regular files, links and their own folders are).
inline bool IsSpecialFile(const struct stat& st) {
  return S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
}

// An errno of a failed open, refined the way DOS tells a missing file from a
// missing folder.
int OpenError(const std::filesystem::path& host, int err);

// The DOS attributes of a host entry (name: its host name).
int AttrOf(const std::filesystem::path& host, const std::string& name, const struct stat& st);
// The same from its status and the bits of its user.DOSATTRIB (-1: none).
int AttrFrom(const struct stat& st, int stored, const std::string& name);
// The bits stored in user.DOSATTRIB, -1 when there is none.
int ReadDosAttrib(const std::filesystem::path& host);
// The same of an open file or folder.
int ReadDosAttribOf(int fd);
// Stores the bits in user.DOSATTRIB ("0x" and hex digits, as Samba and Wine
// keep them); 0 or the errno of the failure.
int WriteDosAttrib(const std::filesystem::path& host, int bits);
// Sets the permission bits; 0 or the errno of the failure.
int SetMode(const std::filesystem::path& host, mode_t mode);

// Where an *at call finds a host entry: through the descriptor of its listed
// folder and its own name there, else (folder -1) by its whole path.
struct AtPath {
  int dir;
  const char* name;
};
// The name points into host, which must outlive it.
AtPath AtPathOf(const std::string& host, int folder);
AtPath AtPathOf(const std::filesystem::path& host, int folder) = delete;  // pass native()

// Opens a host file with open(2) flags, only when it is a regular file (or,
// with O_CREAT, missing): a folder, FIFO, device or socket is refused with 5
// before it is opened, so no open waits for a writer and no read goes on
// without end. Returns 0 or a DOS error code, fd the descriptor or -1.
int OpenRegular(const std::filesystem::path& host, int flags, int& fd);

// Opens the host file of a DOS path by OpenRegular; (for writing) files
// without write bits are refused with 5 as well. opened, when given, receives
// the status of an existing file opened (it is left alone for a new file).
int OpenHost(const Env& env, const std::string& dos_path, int flags, int& fd,
             struct stat* opened = nullptr);

}  // namespace win::detail
