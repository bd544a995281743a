// The transfer of one cache entry into the local directory and the block copy
// underneath it.
#pragma once

#include <string>

namespace shell {
class Services;
}

namespace cacheindex {
class IndexTable;
class ScanRun;
}  // namespace cacheindex

namespace saving {

// Codes of BlockCopy.
enum CopyCode : int {
  kCopyDone = 0,
  kCopySourceFailed = 2,         // the source cannot be opened or read
  kCopyDestinationFailed = 101,  // the destination cannot be created or written
};

// How a copy's destination is made: an existing file of that name emptied
// in place, or (for a name just made unique) only where nothing holds it.
// Neither writes through a symbolic link.
enum class CopyTarget { kReplace, kNewName };

// Copies source to destination in blocks of 16384 bytes, adding the bytes
// written (a partly written block included) to run.Save.TransferredBytes. A
// destination made for a new name (kNewName) that a failure left partly
// written is removed; a replaced one stays as far as it was written. head, when given,
// receives the first block read (the start of the file, all of it when it is
// shorter than a block); written_error, the DOS error of a destination that
// could not be created or written (112 for a full disk).
int BlockCopy(shell::Services& services, cacheindex::ScanRun& run, const std::string& source,
              const std::string& destination, CopyTarget target = CopyTarget::kReplace,
              std::string* head = nullptr, int* written_error = nullptr);

// The second line of the fatal box of a destination that cannot be written,
// by the DOS error: "Disk full ?" only for a full disk.
std::string WriteFailureText(int dos_error);

// True when a cache file name names a file inside the cache folder: no path
// separator, no drive colon, not "." or "..". Other names are neither read nor
// erased.
bool CacheNameStaysInCache(const std::string& name);

// Names entry i (LocalFileName, MakeUniqueName), copies its cache file into
// run.Save.LocalDir and records the result in its SaveState: "-" + the local
// name and one more TransferredFiles, or "?" when the cache file cannot be
// read. A destination that cannot be written ends the program with the
// fatal box "Unable to write file: NAME\r\n\r\n" and WriteFailureText
// ("Disk full ?" for a full disk). head, when given, receives the start of
// the cache file copied (see BlockCopy).
void TransferEntry(shell::Services& services, cacheindex::ScanRun& run,
                   cacheindex::IndexTable& table, int i, std::string* head = nullptr);

}  // namespace saving
