// Pieces of the cache index file layout shared by its builders.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "navfixture.h"

namespace navfixture::detail {

// One key/data pair as it lies on a page: the data, then the key.
struct Pair {
  std::string bytes;
  std::size_t data_size = 0;
};

Pair RecordPair(const CacheRecord& record);
// The three internal records as separate pairs.
std::vector<Pair> InternalPairs(int32_t disk_cache_size, int32_t disk_cache_number);

// A FAT.DB of the records next() fills in, one call per record, until it
// returns false; its second argument is the file's size so far.
std::string BuildFatDbWhile(const std::function<bool(CacheRecord&, std::size_t)>& next,
                            const FatDbOptions& options);

class FillerSource;
// The pairs as a hash file the database library opens (see hash_file.cpp).
std::string BuildHashFile(const std::vector<Pair>& live, const std::vector<Pair>& leftovers,
                          std::size_t min_size, FillerSource& filler);

// Seeded filler. Noise never holds the byte "M", so it starts no cache file
// name of its own.
class FillerSource {
 public:
  FillerSource(bool noise, unsigned seed) : noise_(noise), rng_(seed) {}
  void Append(std::string& out, std::size_t count);

 private:
  bool noise_;
  std::mt19937 rng_;  // its output sequence is fixed by the standard
};

}  // namespace navfixture::detail
