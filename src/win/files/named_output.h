// An output the user names on the command line (surfkeep-cli --clipboard
// FILE, a report file, an archive). Where the name is missing or names a
// regular file, the new content is written whole through an AtomicFile.
// Anything else that takes bytes (a character device such as /dev/null or
// /dev/stdout, a terminal, a FIFO with a reader) is opened for writing as it
// is: never created, emptied, renamed over or removed. So is a name of one of
// the program's descriptors (/dev/stdout, /dev/fd/N, /proc/self/fd/N) that
// leads to a regular file: the text is added at its end. A FIFO without a
// reader is opened without waiting and refused; a folder, a socket and a
// name whose folder is missing are refused.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "win/files/atomic_file.h"

namespace win {

class NamedOutput {
 public:
  NamedOutput() = default;
  // An output not committed is dropped: a temporary goes, a device is closed.
  ~NamedOutput();
  NamedOutput(const NamedOutput&) = delete;
  NamedOutput& operator=(const NamedOutput&) = delete;

  // Opens target (a host path) for a new content. Returns 0 or a DOS error;
  // Problem() then says what cannot be written and why.
  int Open(const std::filesystem::path& target);
  // Writes all of data: 0 or a DOS error (112 disk full, ...).
  int Write(std::string_view data);
  // Puts the content in place (a regular file) or closes what was written
  // into as it is: 0 or a DOS error.
  int Commit();
  void Discard();
  bool IsOpen() const { return fd() >= 0; }
  int fd() const { return direct_fd_ >= 0 ? direct_fd_ : file_.fd(); }
  // Whether the output is written into as it is (not a regular file).
  bool WritesInPlace() const { return direct_fd_ >= 0; }

  // "PATH cannot be written: REASON" after a failure, empty before any.
  const std::string& Problem() const { return problem_; }

 private:
  int Fail(int rc, const std::string& reason);
  int FailErrno(int err);
  int OpenInPlace(bool regular_too);

  AtomicFile file_;
  int direct_fd_ = -1;
  std::filesystem::path target_;
  std::string problem_;
};

// The whole of data as the output named target, through a NamedOutput.
// Returns 0 or a DOS error; problem, when given, receives Problem().
int WriteNamedOutput(const std::filesystem::path& target, std::string_view data,
                     std::string* problem = nullptr);

}  // namespace win
