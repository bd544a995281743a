// Opening host files as input. Only regular files are opened: a FIFO, a
// device or a socket counts as a file that cannot be opened, so no open waits
// for a writer and no read goes on without end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace win {

// Opens host for reading (flags O_RDONLY or O_RDWR) when it is a regular
// file. Returns 0 with fd set, or a DOS error: 2 missing, 3 no such folder,
// 5 a folder or anything else that is not a regular file.
int OpenInputFile(const std::filesystem::path& host, int flags, int& fd);

// Reads a whole regular file into text. Returns 0, a DOS error of
// OpenInputFile, 30 for a read error, or 8 (not enough memory) when the file
// holds more than max_bytes.
int ReadWholeFile(const std::filesystem::path& host, std::string& text, int64_t max_bytes);

}  // namespace win
