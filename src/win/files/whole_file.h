// Writing a file whole or not at all, by DOS path: an AtomicFile (a
// temporary file created exclusively in the destination's folder, renamed
// over the destination once it is complete). A failure removes the temporary
// file and leaves the destination as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "win/files/atomic_file.h"

namespace win {

class Env;

class WholeFileWriter {
 public:
  WholeFileWriter() = default;
  ~WholeFileWriter();  // abandons an uncommitted file
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;

  // Starts a new file for dos_path. Returns 0 or a DOS error code: 3 when the
  // folder is missing, 5 when the destination is a folder or read-only.
  int Open(const Env& env, const std::string& dos_path);
  // Appends bytes; 0 or a DOS error code (112 disk full, ...).
  int Write(const void* data, size_t count);
  // Gives the file the packed DOS date and time (before Commit).
  int SetDosTime(uint32_t packed);
  // Gives the file the host permission bits of another file (a program stays
  // executable), writable by its owner (before Commit).
  int SetModeLike(const std::filesystem::path& host_file);
  // Renames the complete file into place; 0 or a DOS error code.
  int Commit();
  // Removes the temporary file.
  void Abandon();
  bool IsOpen() const { return file_.IsOpen(); }

 private:
  AtomicFile file_;
};

// The whole of bytes as the content of dos_path; 0 or a DOS error code.
int WriteWholeFile(const Env& env, const std::string& dos_path, std::string_view bytes);

// The whole content of a regular file; false when it cannot be opened or read
// (a folder, a FIFO or a device counts as a file that cannot be opened), or
// when it holds more than 256 MB.
bool ReadWholeFile(const Env& env, const std::string& dos_path, std::string& out);

}  // namespace win
