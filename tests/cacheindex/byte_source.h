// Test helpers for the scanner: a byte reader over a string, read in blocks of
// a chosen size, and the bytes of one record as Navigator lays it out.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cacheindex/byte_reader.h"
#include "cacheindex/record_pattern.h"
#include "literal_scanner.h"

namespace scan_testing {

// Reads from bytes, at most `block` bytes per request (4096 like a file);
// fail_after >= 0 makes the request after that many bytes fail.
inline std::function<long(unsigned char*, long)> StringSource(const std::string& bytes,
                                                              long block = 4096,
                                                              long fail_after = -1) {
  auto offset = std::make_shared<size_t>(0);
  return [&bytes, block, fail_after, offset](unsigned char* buf, long n) LITERAL_SCAN_UNTRACED {
    if (fail_after >= 0 && *offset >= static_cast<size_t>(fail_after)) return -1L;
    const size_t left = bytes.size() - std::min(*offset, bytes.size());
    const size_t take = std::min(left, static_cast<size_t>(std::min(n, block)));
    std::memcpy(buf, bytes.data() + *offset, take);
    *offset += take;
    return static_cast<long>(take);
  };
}

inline cacheindex::ByteReader StringReader(const std::string& bytes, long block = 4096,
                                           long fail_after = -1) {
  return cacheindex::ByteReader(StringSource(bytes, block, fail_after));
}

// The scanner's search, in the widest form this processor runs or in a given
// one.
inline std::vector<literal_scan::Record> Fast(const std::string& bytes, long block = 4096,
                                              std::optional<cacheindex::SearchForm> form = {}) {
  std::vector<literal_scan::Record> out;
  cacheindex::ByteReader r = StringReader(bytes, block);
  auto sink = [&](std::span<const cacheindex::RecordView> records) {
    for (const cacheindex::RecordView& r : records) {
      out.push_back({std::string(r.name), std::string(r.type), std::string(r.address)});
    }
  };
  if (form) {
    cacheindex::FindCacheRecords(*form, r, sink);
  } else {
    cacheindex::FindCacheRecords(r, sink);
  }
  return out;
}

// Every form of the search that this build and processor can run.
inline std::vector<cacheindex::SearchForm> RunnableForms() {
  std::vector<cacheindex::SearchForm> forms;
  for (auto form : {cacheindex::SearchForm::kPortable, cacheindex::SearchForm::kSse2,
                    cacheindex::SearchForm::kAvx2, cacheindex::SearchForm::kAvx512}) {
    if (cacheindex::CanSearchWith(form)) forms.push_back(form);
  }
  return forms;
}

inline std::vector<literal_scan::Record> Literal(const std::string& bytes, long block = 4096) {
  literal_scan::Reader r(StringSource(bytes, block));
  return literal_scan::Scan(r);
}

// name, its NUL and 25 binary field bytes; in the long form (as Navigator
// writes GET records) a binary 26th byte and 11 more before the type, in the
// short form the type's first letter as the 26th byte. Then the type, its NUL,
// `gap` zero bytes and the address with its NUL.
inline std::string Record(const std::string& name, const std::string& type,
                          const std::string& address, size_t gap = 20, bool long_form = true) {
  std::string r = name;
  r += std::string(26, '\0');                 // end byte + 25 field bytes
  if (long_form) r += std::string(12, '\0');  // method byte + 11 more
  r += type;
  r += '\0';
  r += std::string(gap, '\0');
  r += address;
  r += '\0';
  return r;
}

}  // namespace scan_testing
