// A WARC 1.1 file in memory, each record its own gzip member: the warcinfo
// record first, then for every cached document a resource record (its bytes
// as the block, under its original address) and a metadata record with its
// cache fields. Record ids come from the records' content and place, dates
// from the cache, so the same cache always gives the same bytes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_record.h"

namespace archive {

// What an index line of a resource record tells.
struct IndexEntry {
  std::string url;      // WARC-Target-URI
  int64_t date = 0;     // WARC-Date
  std::string mime;     // the media type of Content-Type, without parameters
  std::string digest;   // the payload's base32 SHA-1 (without "sha1:")
  uint64_t offset = 0;  // where the record's gzip member starts
  uint64_t length = 0;  // the member's size
  bool page = false;    // an HTML document
  std::string title;    // its title, for the page list
};

class WarcWriter {
 public:
  // level: the zlib compression level of every member.
  explicit WarcWriter(int level = 6);
  ~WarcWriter();
  WarcWriter(const WarcWriter&) = delete;
  WarcWriter& operator=(const WarcWriter&) = delete;

  // The warcinfo record; filename is the WARC's own name.
  void AddWarcinfo(const ArchiveSource& source, std::string_view filename);
  // The resource and metadata records of one document.
  void AddDocument(const ArchiveRecord& record, const ArchiveSource& source);

  const std::string& bytes() const { return out_; }
  const std::vector<IndexEntry>& index() const { return index_; }
  int documents() const { return static_cast<int>(index_.size()); }

 private:
  struct Header {
    std::string_view name;
    std::string_view value;
  };
  // Writes one record as a gzip member; returns its record id. block_digest:
  // the block's "sha1:" digest.
  std::string AddRecord(std::string_view type, std::string_view date_text,
                        std::initializer_list<Header> headers, std::string_view block,
                        std::string_view block_digest);
  // Appends one gzip member holding the parts one after the other.
  void Member(std::initializer_list<std::string_view> parts);

  struct Stream;
  std::unique_ptr<Stream> z_;
  std::string out_;
  std::vector<IndexEntry> index_;
  uint64_t serial_ = 0;
  // Reused from record to record.
  std::string id_text_;
  std::string head_;
  std::string fields_;
};

}  // namespace archive
