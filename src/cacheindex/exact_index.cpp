/*
 * Reads the cache database as a hash file and gives its document records, or an empty list with
 * the reason. ReadHashFile supplies the pairs, ReadNavPair decodes them, and a failure of either
 * makes the whole result invalid.
 */
#include "cacheindex/exact_index.h"

#include "cacheindex/nav_record.h"
#include "win/files.h"

namespace cacheindex {

std::string PatternType(std::string_view type) {
  constexpr std::size_t kMaxType = 25;
  std::string out;
  for (char ch : type) {
    const auto c = static_cast<unsigned char>(ch);
    // A space (32) ends the type: "text/html; charset=x" becomes "text/html;".
    if (c < 33 || c > 127 || out.size() == kMaxType) break;
    out.push_back(ch);
  }
  // The first character serves as the content letter, so application/xhtml+xml becomes
  // tpplication/xhtml+xml and counts as HTML for the title.
  if (out.find("html") != std::string::npos) out[0] = 't';
  return out;
}

ExactIndex ReadExactIndex(int64_t size, const ReadAt& read) {
  ExactIndex index;
  bool readable = true;
  const HashFileCheck check =
      ReadHashFile(size, read, [&](std::string_view key, std::string_view data) {
        // The callback returns nothing to ReadHashFile, so after an unreadable record it passes
        // over the remaining pairs.
        if (!readable) return;
        NavDocument doc;
        switch (ReadNavPair(key, data, doc)) {
          case NavPairKind::kDocument:
            index.records.push_back(
                {std::move(doc.name), PatternType(doc.type), std::move(doc.address)});
            break;
          case NavPairKind::kCacheInfo:
            break;
          case NavPairKind::kUnreadable:
            readable = false;
            break;
        }
      });
  if (!check.valid) {
    index.problem = check.problem;
  } else if (!readable) {
    index.problem = "a record in an unknown format";
  } else {
    index.valid = true;
  }
  if (!index.valid) index.records.clear();
  return index;
}

ExactIndex ReadExactIndex(win::BinaryFile& file) {
  const int64_t size = file.Size();
  if (size < 0) return ExactIndex{false, "the size cannot be read", {}};
  return ReadExactIndex(size, [&file](int64_t offset, unsigned char* buffer, long count) -> long {
    if (!file.Seek(offset)) return -1;
    long done = 0;
    // Short reads are repeated until count is reached; at the end of the file the smaller number
    // is returned.
    while (done < count) {
      const long n = file.Read(buffer + done, count - done);
      if (n < 0) return -1;
      if (n == 0) break;
      done += n;
    }
    return done;
  });
}

}  // namespace cacheindex
