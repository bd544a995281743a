// Navigator's cache records as its cache index file stores them, one
// key/data pair per cached document: the key holds the address, the data the
// dates, the cache file name, the security and request fields and the content
// type (format version 3, that of Navigator 3). Besides the documents the file
// holds three records of the cache itself (INT_DiskCacheSize,
// INT_DiskCacheNumber, INT_ExternalCacheNameString).
#pragma once

#include <string>
#include <string_view>

namespace cacheindex {

// What one record tells about its document.
struct NavDocument {
  std::string name;     // the cache file name, as stored ("M0PP2P2H.HTM", "M0PP2P5N.")
  std::string type;     // the content type, as stored
  std::string address;  // the URL
};

enum class NavPairKind {
  kDocument,    // a cached document; doc is filled
  kCacheInfo,   // one of the cache's own records
  kUnreadable,  // neither: another record format, or damaged
};

// Reads one pair. The numbers of a record are little-endian, as Navigator for
// Windows wrote them.
NavPairKind ReadNavPair(std::string_view key, std::string_view data, NavDocument& doc);

}  // namespace cacheindex
