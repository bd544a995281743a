// Tests and operations on files and folders by DOS path: existence, date and
// size, delete, rename and replace, create and remove a folder.
#pragma once

#include <cstdint>
#include <string>

namespace win {

class Env;

// Packed date of a file, -1 when it does not exist (like FileAge).
int64_t FileAge(const Env& env, const std::string& dos_path);
// An entry that is not a folder exists (what FileAge >= 0 tells, answered from
// the folder listings of a command where they have it).
bool IsFileEntry(const Env& env, const std::string& dos_path);
// Any directory entry holds the name: a file, a folder, a device, or a link
// (dangling or not), answered from the folder listings where kept.
bool EntryExists(const Env& env, const std::string& dos_path);
int64_t FileSize(const Env& env, const std::string& dos_path);      // -1 when missing
bool FileExists(const Env& env, const std::string& dos_path);       // a file, not a folder
bool DirectoryExists(const Env& env, const std::string& dos_path);  // a folder

// These return 0 or a DOS error code.
int DeleteFile(const Env& env, const std::string& dos_path);
// DeleteFile of a file the caller has just read and closed: what its open
// showed (a regular file; read_only: without write bits) stands for the look
// DeleteFile takes first, while the folder listing still shows a regular
// file there. Elsewhere it is DeleteFile.
int DeleteSeenFile(const Env& env, const std::string& dos_path, bool read_only);
int RenameFile(const Env& env, const std::string& from, const std::string& to);
// Renames from onto to, replacing a file that is already there (in one step on
// the host, so a reader sees either the old or the new file). A read-only
// file in the way is kept: 5 (access denied).
int ReplaceFile(const Env& env, const std::string& from, const std::string& to);
int CreateDir(const Env& env, const std::string& dos_path);
int RemoveDir(const Env& env, const std::string& dos_path);

}  // namespace win
