// Hash files written by the database library itself: Debian's libdb1-compat,
// the Berkeley DB 1.85 code of the kind Navigator's cache index was written
// with, loaded at run time when it is installed. Tests use it to make cache
// index files as a browser makes them over several sessions (stores,
// replacements, deletions), and to read files back the way the library does.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "navfixture.h"

namespace navfixture {

// The library's page layout choices for a new file.
struct LibraryFileOptions {
  unsigned page_size = 4096;
  bool big_endian = false;  // byte order of the pages
};

class LibraryHashFile {
 public:
  // Whether libdb1-compat can be loaded.
  static bool Available();

  // Opens the file, creating it when it does not exist (a new file takes the
  // options; an existing one keeps its own). Throws std::runtime_error when
  // the library is missing or refuses.
  LibraryHashFile(const std::filesystem::path& file, const LibraryFileOptions& options = {});
  ~LibraryHashFile();
  LibraryHashFile(const LibraryHashFile&) = delete;
  LibraryHashFile& operator=(const LibraryHashFile&) = delete;

  // A record under its key (replacing the record of the same address and
  // request), as Navigator stores a document.
  void Store(const CacheRecord& record);
  // Removes the record of that address and request; false when there was none.
  bool Remove(const CacheRecord& record);
  // The cache's own three records, as Navigator keeps them.
  void StoreCacheInfo(int32_t disk_cache_size, int32_t disk_cache_number);
  // Any pair, and its removal (false when the key was not there).
  void Put(const std::string& key, const std::string& data);
  bool Delete(const std::string& key);

  // Every pair in the order of the library's sequential read.
  std::vector<std::pair<std::string, std::string>> Pairs();
  // The library's look-up of one key.
  bool Get(const std::string& key, std::string& data);

  // Writes everything out and closes the file (the destructor does it too).
  void Close();

 private:
  struct Library;
  Library* lib_;
  void* db_ = nullptr;
};

}  // namespace navfixture
