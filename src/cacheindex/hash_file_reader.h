// Reads a Berkeley DB 1.85 hash file, the database format of Navigator's cache
// index, without any database library: the header page, the bucket pages and
// their overflow chains, and the pairs too big for one page, in either byte
// order of the pages. The file is trusted in nothing: every page number,
// offset and length is checked before it is used, a page is read at most once
// (so a chain that loops ends), and what is held never exceeds the file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace cacheindex {

// Reads up to count bytes at offset into buffer: the number of bytes read (0
// at the end of the file), or a negative number when the read fails.
using ReadAt = std::function<long(int64_t offset, unsigned char* buffer, long count)>;

// Called once for every key/data pair stored in the file.
using HashPairSink = std::function<void(std::string_view key, std::string_view data)>;

struct HashFileCheck {
  bool valid = false;
  std::string problem;  // what is wrong with the file when it is not valid
};

// Hands every pair of the file of size bytes to sink, bucket by bucket and,
// within a bucket, along its chain of pages, which is the order in which the
// database library's sequential read lists them. When the file turns out not
// to be a valid hash file (another format, damaged, truncated), the result
// says why; pairs handed out before the fault was found are then not to be
// trusted.
HashFileCheck ReadHashFile(int64_t size, const ReadAt& read, const HashPairSink& sink);

}  // namespace cacheindex
