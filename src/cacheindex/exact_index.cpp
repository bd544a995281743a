#include "cacheindex/exact_index.h"

#include "win/files/files.h"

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

ExactIndex ReadExactIndex(int64_t size, const ReadAt& read, const ExactRecordSink& sink) {
  ExactIndex index;
  // First the whole file's structure and every pair's format, holding no
  // record.
  bool known = true;
  HashFileCheck check = ReadHashFile(size, read, [&](std::string_view key, std::string_view data) {
    if (known && NavPairFormat(key, data) == NavPairKind::kForeign) known = false;
  });
  if (!check.valid) {
    index.problem = check.problem;
    return index;
  }
  if (!known) {
    index.problem = "a record in an unknown format";
    return index;
  }
  // Then the records, each handed on as it is read.
  NavDocument doc;
  std::string problem;
  bool changed = false;
  check = ReadHashFile(size, read, [&](std::string_view key, std::string_view data) {
    if (changed) return;
    problem.clear();
    switch (ReadNavPair(key, data, doc, &problem)) {
      case NavPairKind::kDocument:
      case NavPairKind::kUnreadable:
        ++index.by_format[static_cast<std::size_t>(doc.fields.format - 3)];
        if (!problem.empty()) ++index.unreadable;
        sink(doc, problem);
        break;
      case NavPairKind::kCacheInfo:
        break;
      case NavPairKind::kForeign:
        changed = true;
        break;
    }
  });
  if (!check.valid || changed) {
    index.problem = "the file changed while it was read";
    return index;
  }
  index.valid = true;
  return index;
}

ExactIndex ReadExactIndex(win::BinaryFile& file, const ExactRecordSink& sink) {
  const int64_t size = file.Size();
  if (size < 0) {
    ExactIndex index;
    index.problem = "the size cannot be read";
    return index;
  }
  return ReadExactIndex(
      size,
      [&file](int64_t offset, unsigned char* buffer, long count) -> long {
        if (!file.Seek(offset)) return -1;
        long done = 0;
        while (done < count) {
          const long n = file.Read(buffer + done, count - done);
          if (n < 0) return -1;
          if (n == 0) break;
          done += n;
        }
        return done;
      },
      sink);
}

std::string FormatCounts(const ExactIndex& index) {
  std::string out;
  for (std::size_t i = 0; i < index.by_format.size(); ++i) {
    if (index.by_format[i] == 0) continue;
    if (!out.empty()) out += ", ";
    out += "format " + std::to_string(i + 3) + ": " + std::to_string(index.by_format[i]);
  }
  return out.empty() ? "no records" : out;
}

}  // namespace cacheindex
