// Pieces of the cache index file layout shared by its builders.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace navfixture::detail {

// The three internal records as separate pairs (data, then key).
std::vector<std::string> InternalPairs(int32_t disk_cache_size, int32_t disk_cache_number);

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
