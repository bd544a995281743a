// What the web archive writers take from the cache: one cached document with
// the fields its records carry, and the facts of the cache as a whole for the
// archive's description. The writers read nothing themselves.
#pragma once

#include <cstdint>
#include <string>

namespace archive {

// One cached document. Dates are seconds since 1970 (UTC), 0 where the cache
// holds none; a format of 0 means the record's format is not known (the byte
// pattern found it).
struct ArchiveRecord {
  std::string address;     // the original address, as stored
  std::string type;        // the content type, as stored ("text/html")
  std::string charset;     // empty where the record names none
  std::string encoding;    // the content encoding, empty where none
  std::string cache_file;  // the cache file name, as stored
  int format = 0;
  std::string method = "GET";  // "GET", "POST" or "HEAD"
  bool secure = false;
  int64_t last_modified = 0;
  int64_t last_accessed = 0;
  int64_t expires = 0;
  int64_t content_length = 0;
  std::string body;  // the cache file's bytes
  // The page title the cache index page shows, for an HTML document.
  std::string title;
};

// The cache the records come from, for the warcinfo record.
struct ArchiveSource {
  std::string software;     // "Surfkeep 5.0.0"
  std::string fat_db;       // the cache index file's DOS path
  std::string reader;       // "exact" or "pattern"
  std::string formats;      // the exact reader's record formats ("format 3: 34"), else empty
  int64_t fat_db_date = 0;  // the date of records that carry none
};

// The date a record is archived under: last accessed, else last modified,
// else the cache index file's date.
inline int64_t ArchiveDate(const ArchiveRecord& r, const ArchiveSource& source) {
  if (r.last_accessed > 0) return r.last_accessed;
  if (r.last_modified > 0) return r.last_modified;
  return source.fat_db_date;
}

}  // namespace archive
