// Reads the fields of an encoded cache record back the way the cache index
// scanner meets them, to check the fixture's layout against the pattern.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "navfixture.h"

namespace navfixture_test {

inline int32_t Int32At(const std::string& bytes, std::size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes.at(at + i));
  return static_cast<int32_t>(v);
}

inline bool FieldTestByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 32 && b <= 127;
}

// Offset of the cache file name in a record's data: record size, version,
// four dates, the netsite flag, the lock date, the name's length.
inline constexpr std::size_t kNameOffset = 33;

// How the scanner meets one record (offsets into EncodeRecord's bytes).
struct Probe {
  bool name_first = false;        // no byte pair before the name starts one
  std::size_t name_end = 0;       // the NUL after the name
  bool fields_clear = false;      // the 25 bytes after it lie outside 32..127
  unsigned char method_byte = 0;  // the 26th byte
  std::size_t type_at = 0;        // 12 bytes after the 26th
  std::size_t url_at = 0;         // first byte of the key's URL
  // Reads the address search makes from the byte that ended the content type
  // until (p, c) is the URL's first two letters; 0 when another stop pair
  // ("ht", "go", "ft", "M0") comes first.
  std::size_t search_reads = 0;
};

inline Probe ProbeRecord(const navfixture::CacheRecord& r) {
  const std::string bytes = navfixture::EncodeRecord(r);
  Probe p;
  p.name_first = true;
  for (std::size_t k = 1; k < kNameOffset; ++k) {
    const char c = bytes[k];
    if (bytes[k - 1] == 'M' && ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')))
      p.name_first = false;
  }
  p.name_end = kNameOffset + r.cache_name.size();
  p.fields_clear = true;
  for (std::size_t j = 1; j <= 25; ++j)
    if (FieldTestByte(bytes.at(p.name_end + j))) p.fields_clear = false;
  p.method_byte = static_cast<unsigned char>(bytes.at(p.name_end + 26));
  p.type_at = p.name_end + 38;
  p.url_at = navfixture::EncodeData(r).size() + 8;
  const std::size_t type_end = p.type_at + r.content_type.size();
  auto stop = [](char a, char b) {
    return (a == 'h' && b == 't') || (a == 'g' && b == 'o') || (a == 'f' && b == 't') ||
           (a == 'M' && b == '0');
  };
  for (std::size_t k = type_end + 2; k <= p.url_at + 1 && k < bytes.size(); ++k)
    if (stop(bytes[k - 1], bytes[k])) {
      p.search_reads = k == p.url_at + 1 ? k - type_end : 0;
      break;
    }
  return p;
}

// True when the record has the shape the byte pattern finds: its name is
// the first one a search from the record's start meets, clear fields,
// a method byte outside 32..127, the content type 12 bytes on, the URL
// within the 150-byte address search.
inline bool FoundByPattern(const navfixture::CacheRecord& r) {
  const std::string bytes = navfixture::EncodeRecord(r);
  const Probe p = ProbeRecord(r);
  return p.name_first && p.fields_clear && !FieldTestByte(static_cast<char>(p.method_byte)) &&
         bytes.compare(p.type_at, r.content_type.size() + 1, r.content_type + '\0') == 0 &&
         p.search_reads > 0 && p.search_reads <= 150;
}

// Places in a whole file, outside every copy of the given records, where "M"
// and a digit or capital start a cache file name.
inline int NameStartsOutside(const std::string& db,
                             const std::vector<navfixture::CacheRecord>& records) {
  std::vector<bool> in_record(db.size(), false);
  for (const auto& r : records) {
    const std::string bytes = navfixture::EncodeRecord(r);
    for (auto at = db.find(bytes); at != std::string::npos; at = db.find(bytes, at + 1))
      std::fill(in_record.begin() + at, in_record.begin() + at + bytes.size(), true);
  }
  int starts = 0;
  for (std::size_t i = 0; i + 1 < db.size(); ++i) {
    const char c = db[i + 1];
    if (!in_record[i] && db[i] == 'M' && ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')))
      ++starts;
  }
  return starts;
}

}  // namespace navfixture_test
