/*
 * Folds host errno values into the DOS codes callers return, several to one code; ENOENT becomes
 * 2, so callers that mean a missing folder choose 3 themselves.
 */
#include "win/files/errors.h"

#include <cerrno>

namespace win {

int DosErrorFromErrno(int err) {
  switch (err) {
    case 0:
      return kNoError;
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return kAccessDenied;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EBADF:
      return kInvalidHandle;
    case EEXIST:
      return kAlreadyExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case ENAMETOOLONG:
    case EINVAL:
      return kInvalidName;
    case ENOTEMPTY:
      return kDirNotEmpty;
    case EXDEV:
      return kNotSameDevice;
    case EBUSY:
    case ETXTBSY:
      return kSharingViolation;
    // Also reached by failed reads: EIO, for example, gives 29, not 30.
    default:
      return kWriteFault;
  }
}

}  // namespace win
