// Fuzz target for the exact reading of FAT.DB: each input is a whole file.
// The reading must end without a crash, and what it hands out stays within
// the file: no page is read twice, so the pairs together are never larger
// than the input, and the records are never more than the pairs.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cacheindex/exact_index.h"
#include "cacheindex/hash_file_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const cacheindex::ReadAt read = [&](int64_t offset, unsigned char* buffer, long count) -> long {
    if (offset < 0 || static_cast<size_t>(offset) > size || count < 0) std::abort();
    const size_t n = std::min(static_cast<size_t>(count), size - static_cast<size_t>(offset));
    std::copy_n(data + offset, n, buffer);
    return static_cast<long>(n);
  };
  size_t pair_bytes = 0, pairs = 0;
  const cacheindex::HashFileCheck check = cacheindex::ReadHashFile(
      static_cast<int64_t>(size), read, [&](std::string_view key, std::string_view value) {
        pair_bytes += key.size() + value.size();
        ++pairs;
      });
  if (pair_bytes > size) std::abort();
  if (!check.valid && check.problem.empty()) std::abort();

  const cacheindex::ExactIndex index = cacheindex::ReadExactIndex(static_cast<int64_t>(size), read);
  if (index.valid && !check.valid) std::abort();
  if (!index.valid && (index.problem.empty() || !index.records.empty())) std::abort();
  if (index.records.size() > pairs) std::abort();
  for (const auto& r : index.records)
    if (r.type.size() > 25) std::abort();
  return 0;
}
