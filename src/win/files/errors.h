// DOS/Windows error codes used by the environment layer, and the I/O error that
// unexpected text-file failures raise.
#pragma once

#include <stdexcept>
#include <string>

namespace win {

enum DosError : int {
  kNoError = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kNotEnoughMemory = 8,
  kInvalidDrive = 15,
  kCurrentDirectory = 16,
  kNotSameDevice = 17,
  kNoMoreFiles = 18,
  kWriteFault = 29,
  kReadFault = 30,
  kSharingViolation = 32,
  kFileExists = 80,
  kInvalidParameter = 87,
  kDiskFull = 112,
  kInvalidName = 123,
  kDirNotEmpty = 145,
  kAlreadyExists = 183,
  // Pascal run-time I/O errors.
  kFileNotOpen = 103,
  kFileNotOpenForInput = 104,
  kFileNotOpenForOutput = 105,
};

// Maps a host errno value to the nearest DOS error code.
int DosErrorFromErrno(int err);

// Raised by a text-file read or write that fails unexpectedly. The command that
// was running is aborted; the application's error handler shows "I/O error N".
class IoError : public std::runtime_error {
 public:
  explicit IoError(int code)
      : std::runtime_error("I/O error " + std::to_string(code)), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// Raised by a registry write that fails; reported by the same error handler with
// its own message text.
class RegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace win
