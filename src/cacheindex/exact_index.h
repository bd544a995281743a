// The exact reading of FAT.DB: the file read as the hash file it is, every
// live record of a cached document listed once, in the order of the file's
// buckets, as the (cache file name, content type, address) that the byte
// pattern would give for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cacheindex/hash_file_reader.h"

namespace win {
class BinaryFile;
}

namespace cacheindex {

struct FoundRecord {
  std::string name;
  // As the byte pattern reads it: the leading bytes from 33 to 127, at most
  // 25, the first replaced by "t" when they hold "html".
  std::string type;
  std::string address;
};

struct ExactIndex {
  bool valid = false;
  std::string problem;  // why the file cannot be read exactly
  std::vector<FoundRecord> records;
};

// Not valid when the file is not a hash file, is damaged, or holds a pair
// that is neither a cached document nor one of the cache's own records.
ExactIndex ReadExactIndex(int64_t size, const ReadAt& read);
// The same for an open file, read from its start; its position is left
// anywhere.
ExactIndex ReadExactIndex(win::BinaryFile& file);

// A content type as the byte pattern reads it (see FoundRecord::type).
std::string PatternType(std::string_view type);

}  // namespace cacheindex
