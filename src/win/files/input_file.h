// Whole files read from the host, only when they are regular files (a FIFO,
// a device or a socket counts as a file that cannot be opened) and of a size
// that fits in memory.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace win {

// Reads a whole regular file into text. Returns 0, a DOS error of the open
// (2 missing, 3 no such folder, 5 not a regular file), 30 for a read error, or 8 (not enough
// memory) when the file holds more than max_bytes.
int ReadWholeFile(const std::filesystem::path& host, std::string& text, int64_t max_bytes);

// The same for a regular file opened already, st its status from the open
// (the descriptor stays open).
int ReadOpenedFile(int fd, const struct stat& st, std::string& text, int64_t max_bytes);

}  // namespace win
