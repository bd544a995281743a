// Builds Navigator user folders for tests, benchmarks and the demo: the cache
// index file CACHE/FAT.DB with records laid out byte for byte as Navigator 3
// for Win32 wrote them (little-endian), or as Communicator 4.0x (format 4) and
// Communicator 4.5 and later (format 5) did, the cache files those records name,
// a bookmark file and prefs.js. Writes host files directly; depends on no
// library of the program itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace navfixture {

// Request methods as Navigator numbers them in a record.
inline constexpr int kGet = 0;
inline constexpr int kPost = 1;
inline constexpr int kHead = 2;

// 1 June 1998 12:00:00 UTC: the default date of records and files.
inline constexpr int32_t kDefaultTime = 896702400;

// Seconds since 1970 (UTC) of a calendar date; no clock is read.
int32_t UtcTime(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);

// One cached document as Navigator's cache index holds it.
struct CacheRecord {
  std::string url;
  std::string cache_name;  // "M0PP2P2H.HTM"; may end in a dot ("M0PP2P5N.")
  std::string content_type = "text/html";
  int32_t last_modified = kDefaultTime;
  int32_t last_accessed = kDefaultTime;
  int32_t expires = 0;
  int32_t content_length = 0;
  int method = kGet;  // kGet, kPost or kHead
  bool ssl = false;   // security on: key sizes 128/40, a cipher name and a certificate
  bool netsite = false;
  int32_t lock_date = 0;
  std::string content_encoding;  // empty: stored as length 0
  std::string charset;           // empty: stored as length 0
  bool incomplete = false;
  std::optional<int32_t> real_content_length;  // default: content_length
  // Stored only for POST (method 1); empty: a form-data header is used.
  std::string post_headers;
  // The record format: 3 (Navigator 2 and 3), 4 (Communicator 4.0x, the
  // layout of 3) or 5 (Communicator 4.5 and later: one security blob in place
  // of the key sizes, cipher and certificate, and one more string at the end).
  int format = 3;
  // Format 5 only: the page services address stored last (empty: length 0).
  std::string page_services_url;
};

// The data part of a record: record size, format version, the dates, the
// name, the flags and lengths (format 5: the security blob), method, content
// type, encoding, charset, the trailing fields (format 5: the page services
// address) and URL length + 19 zero bytes. Throws std::invalid_argument for a
// method other than 0, 1, 2 or a format other than 3, 4, 5.
std::string EncodeData(const CacheRecord& record);
// The key: key size (URL length + 13), URL length + 1, the URL, a NUL,
// int32 0. A POST key holds int32 16 and a 16-byte digest of the post data
// in place of the 0 (key size URL length + 29).
std::string EncodeKey(const CacheRecord& record);
// EncodeData followed by EncodeKey, as a pair lies on a page.
std::string EncodeRecord(const CacheRecord& record);

// The three records Navigator keeps beside the documents: INT_DiskCacheSize,
// INT_DiskCacheNumber (4-byte counts) and INT_ExternalCacheNameString.
std::string EncodeInternalRecords(int32_t disk_cache_size, int32_t disk_cache_number);

enum class Filler {
  kZeros,  // zero bytes
  kNoise,  // seeded random bytes that never contain "M" (so they start no name)
};

// File order in both layouts: the internal records, the records as given,
// the duplicate copies, the leftovers.
struct FatDbOptions {
  // Lay pairs out on 4096-byte pages after a header page (the hash file's
  // header fields, no bucket structure), packed against the end of each page
  // with an offset table at its start and filler in the free space between,
  // as a hash file's pages look. Off: pairs follow each other from offset 0.
  bool paged = true;
  // Instead: a genuine hash file as the database library writes it (header
  // page, bucket pages, overflow bitmap page; Debian's libdb1-compat opens
  // it and finds every key). Each pair lies in the bucket its key hashes to,
  // in the given order within a bucket; leftovers lie in the pages' free
  // space or on pages after the bitmap page. `gap` does not apply.
  bool hash_file = false;
  std::size_t gap = 8;  // filler bytes between neighbouring pairs (both layouts)
  Filler filler = Filler::kNoise;
  unsigned seed = 1;
  // INT_DiskCacheSize (sum of the records' content lengths),
  // INT_DiskCacheNumber (number of records), INT_ExternalCacheNameString.
  bool internal_records = true;
  // Every n-th record (1-based) is stored a second time after the live
  // records (on pages of their own when paged), as a leftover copy; 0: none.
  int duplicate_every = 0;
  // Stale records written after the live ones (leftover copies, ghosts whose
  // cache files are gone). Written as given.
  std::vector<CacheRecord> leftovers;
  // Pad the file with filler up to at least this many bytes (whole pages when
  // paged).
  std::size_t min_size = 0;
};

// A whole FAT.DB holding the records (and options' extras).
std::string BuildFatDb(const std::vector<CacheRecord>& records, const FatDbOptions& options = {});

// A cache file as it lies in CACHE. A name ending in a dot is written
// without it, as Windows drops trailing dots.
struct CacheFile {
  std::string name;
  std::string bytes;
  std::time_t mtime = kDefaultTime;
};

// A Navigator user folder.
struct Profile {
  std::vector<CacheRecord> records;
  FatDbOptions fat_options;
  std::vector<CacheFile> cache_files;
  std::time_t fat_mtime = kDefaultTime;
  std::optional<std::string> bookmark_file;  // bookmark.htm text
  std::optional<std::string> prefs_js;       // prefs.js text
  // Other files of the user folder itself (cookies.txt, ...).
  std::vector<CacheFile> user_files;
};

// Writes CACHE/FAT.DB, CACHE/<cache files>, bookmark.htm and prefs.js (the
// last two when present) and the user files under the host folder, creating
// folders as needed; each file gets its mtime (FAT.DB, bookmark.htm and
// prefs.js: fat_mtime). Throws std::filesystem::filesystem_error or
// std::runtime_error on failure, std::invalid_argument for a file name that
// holds "/" (records may hold any name; files must stay in their folder).
void WriteProfile(const std::filesystem::path& navigator_user_dir_on_host, const Profile& profile);

// The host path a cache file name is written to (trailing dots dropped).
std::filesystem::path CacheFilePath(const std::filesystem::path& navigator_user_dir_on_host,
                                    std::string_view cache_name);

// The demo profile, dated June 1998 (no clock read: the same bytes on every
// call); its FAT.DB is a genuine hash file. 35 records on 7 servers: 32 found by the byte pattern
// (http, ftp, gopher; pages linking to each other, pages without title or with a TABLE before it, a
// title of 118 characters, a title split over two lines, GIF and JPEG pictures, plain text, names
// ending in a dot), one of them without its cache file; and 3 the pattern does not find (a POST
// answer, an SSL page, an address of 122 characters). Leftovers after them: an exact duplicate of
// trails.html, a copy of events.html's record with a longer address, and a
// ghost whose file is gone. Plus bookmark.htm, prefs.js (cache check 0) and
// cookies.txt.
Profile DemoProfile();
// The same documents as Communicator 4.5 and later keeps them: every record
// in format 5, and a Communicator prefs.js.
Profile CommunicatorProfile();

// Benchmark data: `entries` distinct text/html records (all found by the byte
// pattern) spread over `servers` servers, each with its page (with a title in
// its first bytes) in the cache, dates spread over 1998. Same seed, same bytes.
Profile SyntheticProfile(int entries, int servers, unsigned seed);

// A paged FAT.DB of `bytes` bytes (rounded up to whole pages) full of
// distinct records on 97 servers: one in 8 image/gif, one in 50 POST, one in
// 97 with an address too long for the address search; the rest text/html.
// Same seed, same bytes.
std::string BuildLargeFatDb(std::size_t bytes, unsigned seed);
void WriteLargeFatDb(const std::filesystem::path& file, std::size_t bytes, unsigned seed);

// Small helpers the tests use to make cases.
// A Navigator-style cache file name: "M0" + six digits/capitals from serial +
// "." + up to three letters or digits of the URL path's extension,
// upper-cased (so at most 12 characters); no extension: the name ends in ".".
std::string CacheNameFor(unsigned serial, std::string_view url);
// A small HTML page; title empty: no TITLE tag.
std::string HtmlPage(std::string_view title, std::string_view body);
// Tiny valid pictures made by this project.
std::string TinyGif();   // 1x1 GIF89a
std::string TinyJpeg();  // 8x8 baseline JPEG

}  // namespace navfixture
