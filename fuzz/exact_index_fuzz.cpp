// Fuzz target for the exact reading of FAT.DB. Each input is read twice:
//  - as a whole file: the reading must end without a crash, and what it hands
//    out stays within the file: no page is read twice, so the pairs together
//    are never larger than the input, and the records are never more than the
//    pairs; an invalid file hands on nothing (the input does not change
//    between the check and the reading);
//  - as one record pair of format 3, 4 or 5 (picked by the first byte): the
//    rest is cut into a key and a data part whose size fields are made to
//    match and whose version field is set, so that every field reader of each
//    format is reached; a record is read whole or is unreadable with a reason,
//    and nothing read is longer than the part it came from; a record read
//    whole is also written by the web archive writer, whose index line and
//    page list line stay one line each, and whose address holds no byte that
//    could end a header line.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "archive/wacz_writer.h"
#include "archive/warc_writer.h"
#include "cacheindex/exact_index.h"
#include "cacheindex/hash_file_reader.h"
#include "cacheindex/nav_record.h"

namespace {

void ArchiveDocument(const cacheindex::NavDocument& doc, std::string_view body) {
  archive::ArchiveRecord r;
  r.address = doc.address;
  r.type = doc.type;
  r.charset = doc.fields.charset;
  r.encoding = doc.fields.encoding;
  r.cache_file = doc.name;
  r.format = doc.fields.format;
  r.last_modified = static_cast<uint32_t>(doc.fields.last_modified);
  r.last_accessed = static_cast<uint32_t>(doc.fields.last_accessed);
  r.body = std::string(body);
  r.title = doc.type;
  archive::ArchiveSource source;
  source.software = "fuzz";
  source.reader = "exact";
  archive::WarcWriter w(1);
  w.AddWarcinfo(source, doc.name);
  w.AddDocument(r, source);
  if (w.bytes().empty() || w.index().size() != 1) std::abort();
  for (const char c : w.index()[0].url) {
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F)
      std::abort();
  }
  const std::string cdx = archive::CdxjIndex(w.index(), archive::kWarcName);
  if (std::count(cdx.begin(), cdx.end(), '\n') != 1) std::abort();
  const std::string pages = archive::PageList(w.index());
  if (std::count(pages.begin(), pages.end(), '\n') > 2) std::abort();
}

void PutSize(std::string& part, uint32_t v) {
  for (int i = 0; i < 4 && i < static_cast<int>(part.size()); ++i)
    part[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void ReadOnePair(const uint8_t* data, size_t size) {
  if (size < 2) return;
  const int format = 3 + data[0] % 3;
  const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  const size_t cut = std::min<size_t>(rest.size(), data[1] * 2u);
  std::string key(rest.substr(0, cut)), value(rest.substr(cut));
  PutSize(key, static_cast<uint32_t>(key.size()));
  PutSize(value, static_cast<uint32_t>(value.size()));
  if (value.size() >= 8) value[4] = static_cast<char>(format), value[5] = value[6] = value[7] = 0;
  cacheindex::NavDocument doc;
  std::string problem;
  switch (cacheindex::ReadNavPair(key, value, doc, &problem)) {
    case cacheindex::NavPairKind::kDocument:
      if (doc.fields.format != format || !problem.empty()) std::abort();
      if (doc.name.empty() || doc.name.size() > value.size()) std::abort();
      if (doc.type.size() > value.size() || doc.address.size() > key.size()) std::abort();
      if (doc.fields.charset.size() + doc.fields.encoding.size() > value.size()) std::abort();
      ArchiveDocument(doc, value);
      break;
    case cacheindex::NavPairKind::kUnreadable:
      if (problem.empty() || doc.fields.format != format) std::abort();
      break;
    case cacheindex::NavPairKind::kCacheInfo:
      if (!key.starts_with("INT_")) std::abort();
      break;
    case cacheindex::NavPairKind::kForeign:
      if (value.size() >= 8) std::abort();
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadOnePair(data, size);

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

  size_t records = 0, unreadable = 0;
  const cacheindex::ExactIndex index = cacheindex::ReadExactIndex(
      static_cast<int64_t>(size), read,
      [&](const cacheindex::NavDocument& doc, std::string_view problem) {
        ++records;
        if (!problem.empty()) ++unreadable;
        if (doc.fields.format < 3 || doc.fields.format > 5) std::abort();
        if (doc.name.size() + doc.type.size() + doc.address.size() > size) std::abort();
        if (cacheindex::PatternType(doc.type).size() > 25) std::abort();
      });
  if (index.valid && !check.valid) std::abort();
  if (!index.valid && (index.problem.empty() || records != 0)) std::abort();
  if (records > pairs || static_cast<size_t>(index.Records()) != records) std::abort();
  if (static_cast<size_t>(index.unreadable) != unreadable) std::abort();
  return 0;
}
