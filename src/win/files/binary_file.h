// A file opened for block reads and writes, by DOS path.
#pragma once

#include <cstdint>
#include <string>

namespace win {

class Env;

// A file opened for block reads or writes (the Win32 handle kind).
class BinaryFile {
 public:
  BinaryFile() = default;
  ~BinaryFile();
  BinaryFile(BinaryFile&& other) noexcept;
  BinaryFile& operator=(BinaryFile&& other) noexcept;
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;

  // Each returns 0 or a DOS error code. OpenRead shares the file with other
  // readers and writers; Create makes a new file or empties an existing one
  // in place, never through a symbolic link (refused with 5); CreateNew makes
  // a file that must not exist yet (80 when anything, a link included, holds
  // the name). A file the program leaves for others is written through
  // AtomicFile or WholeFileWriter instead, whole or not at all.
  int OpenRead(const Env& env, const std::string& dos_path);
  // Whether the file last opened by OpenRead had no write bit at all (the
  // DOS read-only attribute) when it was opened.
  bool ReadOnlyWhenOpened() const { return read_only_when_opened_; }
  int OpenReadWrite(const Env& env, const std::string& dos_path);
  int Create(const Env& env, const std::string& dos_path);
  int CreateNew(const Env& env, const std::string& dos_path);

  // Bytes read (0 at the end), or -1 with LastError() set. Fewer than count
  // only at the end of the file.
  long Read(void* buffer, long count);
  // Bytes written, or -1 with LastError() set; a short write sets it too.
  long Write(const void* buffer, long count);
  bool Seek(int64_t offset);
  int64_t Size() const;
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  int LastError() const { return last_error_; }

 private:
  int fd_ = -1;
  int last_error_ = 0;
  bool read_only_when_opened_ = false;
};

}  // namespace win
