// Navigator's cache records as its cache index file stores them, one
// key/data pair per cached document: the key holds the address (and, for a
// POST answer, a digest of the posted body), the data the dates, the cache
// file name, the security and request fields and the content type. Three
// record formats are read, told apart by the version field at +4 of the data:
//   3  Navigator 2.x and 3.x;
//   4  Communicator 4.0x, laid out as format 3;
//   5  Communicator 4.5 and later: one security blob in place of the key
//      fields and the certificate, one more string at the end, zero padding.
// Besides the documents the file holds records of the cache itself, whose
// keys begin with "INT_" (INT_DiskCacheSize, INT_DiskCacheNumber,
// INT_ExternalCacheNameString).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cacheindex {

// The per-record fields besides name, type and address, as a plain value for
// every reader of records (the records report, the web archive export).
//   format          the record's format version: 3, 4 or 5 (0: not known, as
//                   for a record the byte pattern found)
//   method          the request method as stored: 0 GET, 1 POST, 2 HEAD
//   post            the key holds the digest of a POST body
//   secure          the document came over SSL (its security flag is set)
//   last_modified, last_accessed, expires
//                   seconds since 1970 (UTC) as stored; 0 where the record
//                   holds none
//   content_length  the length the server gave
//   charset, encoding
//                   the content's charset and content encoding, empty where
//                   the record holds none
struct NavRecordFields {
  int32_t format = 0;
  int32_t method = 0;
  bool post = false;
  bool secure = false;
  int32_t last_modified = 0;
  int32_t last_accessed = 0;
  int32_t expires = 0;
  int32_t content_length = 0;
  std::string charset;
  std::string encoding;
};

// What one record tells about its document.
struct NavDocument {
  std::string name;     // the cache file name, as stored ("M0PP2P2H.HTM", "M0PP2P5N.")
  std::string type;     // the content type, as stored
  std::string address;  // the URL
  NavRecordFields fields;
};

enum class NavPairKind {
  kDocument,    // a cached document; doc is filled
  kCacheInfo,   // one of the cache's own records
  kUnreadable,  // a record of a known format that does not parse; problem says why
  kForeign,     // no record of a known format: another version, or no record at all
};

// The format of a pair without reading it whole: kCacheInfo, kForeign, or
// kDocument for a pair whose data names a known format (which may still be
// unreadable).
NavPairKind NavPairFormat(std::string_view key, std::string_view data);

// Reads one pair. The numbers of a record are little-endian, as Navigator
// wrote them on every platform. Every field is checked against the size of
// its part before it is used. For kUnreadable, doc holds what could be read
// (the format at least) and problem says what does not parse.
NavPairKind ReadNavPair(std::string_view key, std::string_view data, NavDocument& doc,
                        std::string* problem = nullptr);

}  // namespace cacheindex
