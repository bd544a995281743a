// A WACZ 1.1.1 package in memory: the WARC stored as it is under
// archive/data.warc.gz, its CDXJ index sorted byte-wise, the page list of
// its HTML documents, and the package description with each file's size and
// SHA-256 and the digest of the description itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/warc_writer.h"

namespace archive {

inline constexpr const char* kWarcName = "data.warc.gz";

// The lines of indexes/index.cdx, sorted, each ending in LF.
std::string CdxjIndex(const std::vector<IndexEntry>& index, const std::string& filename);
// pages/pages.jsonl: the header line, then one line per HTML document.
std::string PageList(const std::vector<IndexEntry>& index);

struct PackageInfo {
  std::string software;
  int64_t created = 0;  // the package's creation date
  std::string title;
};

// The zip's bytes; throws std::runtime_error when libzip fails.
std::string WaczPackage(const WarcWriter& warc, const PackageInfo& info);

}  // namespace archive
