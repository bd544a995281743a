// Assembles a whole FAT.DB: a header page, then the pairs either on 4096-byte
// pages (offset table at the start of each page, pairs packed against its
// end, free space between) or one after another with filler between them.
#include <algorithm>
#include <stdexcept>

#include "byte_writer.h"
#include "fat_layout.h"
#include "navfixture.h"

namespace navfixture {
namespace detail {

void FillerSource::Append(std::string& out, std::size_t count) {
  if (!noise_) {
    out.append(count, '\0');
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    char c = static_cast<char>(rng_() >> 24);
    if (c == 'M') c = 'N';
    out.push_back(c);
  }
}

}  // namespace detail

namespace {

using detail::FillerSource;
using detail::Pair;
using detail::PutInt32;
using detail::PutUInt16;

constexpr std::size_t kPageSize = 4096;

// The first page: the header fields a hash file starts with (magic, version,
// byte order, page size, ...), zeros after them. It names no buckets.
std::string HeaderPage(std::size_t pairs) {
  std::string h;
  PutInt32(h, 0x061561);  // magic
  PutInt32(h, 2);         // version
  PutInt32(h, 1234);      // byte order: little-endian
  PutInt32(h, static_cast<int32_t>(kPageSize));
  PutInt32(h, 12);  // page shift
  PutInt32(h, 256);
  PutInt32(h, 256);
  PutInt32(h, 8);
  PutInt32(h, 0);  // overflow point
  PutInt32(h, 0);  // last freed
  PutInt32(h, 0);  // max bucket, set when the page count is known
  PutInt32(h, 0);  // high mask
  PutInt32(h, 0);  // low mask
  PutInt32(h, 8);  // fill factor
  PutInt32(h, static_cast<int32_t>(pairs));
  PutInt32(h, 1);  // header pages
  h.resize(kPageSize, '\0');
  return h;
}
constexpr std::size_t kMaxBucketOffset = 40;
constexpr std::size_t kKeyCountOffset = 56;

void PatchInt32(std::string& out, std::size_t at, int32_t value) {
  std::string bytes;
  PutInt32(bytes, value);
  out.replace(at, 4, bytes);
}

// Lays pairs out on pages in the order given: within a page the first pair
// comes first in the file, so file order is the order in which they were
// added.
class PageWriter {
 public:
  PageWriter(std::string& out, std::size_t gap, FillerSource& filler)
      : out_(out), gap_(gap), filler_(filler) {}

  void Add(Pair pair) {
    if (!pending_.empty() && !Fits(pair.bytes.size())) Flush();
    if (pending_.empty() && !Fits(pair.bytes.size())) {
      WriteOversized(pair);
      return;
    }
    pending_bytes_ += pair.bytes.size();
    pending_.push_back(std::move(pair));
  }

  void Flush() {
    if (pending_.empty()) return;
    const std::size_t header = HeaderSize(pending_.size());
    const std::size_t start = kPageSize - BodySize(pending_.size(), pending_bytes_);
    std::string page;
    PutUInt16(page, static_cast<uint16_t>(2 * pending_.size()));
    std::size_t at = start;
    for (const Pair& pair : pending_) {
      PutUInt16(page, static_cast<uint16_t>(at + pair.data_size));  // the key
      PutUInt16(page, static_cast<uint16_t>(at));                   // the data
      at += pair.bytes.size() + gap_;
    }
    PutUInt16(page, static_cast<uint16_t>(start - header));  // free bytes
    PutUInt16(page, static_cast<uint16_t>(start));
    filler_.Append(page, start - page.size());
    for (std::size_t i = 0; i < pending_.size(); ++i) {
      page += pending_[i].bytes;
      if (i + 1 < pending_.size()) filler_.Append(page, gap_);
    }
    out_ += page;
    pending_.clear();
    pending_bytes_ = 0;
  }

  void EmptyPage() {
    std::string page;
    PutUInt16(page, 0);
    PutUInt16(page, static_cast<uint16_t>(kPageSize - 6));
    PutUInt16(page, static_cast<uint16_t>(kPageSize));
    filler_.Append(page, kPageSize - page.size());
    out_ += page;
  }

  // Bytes the file will have once the pending page is written.
  std::size_t Size() const { return out_.size() + (pending_.empty() ? 0 : kPageSize); }

 private:
  static std::size_t HeaderSize(std::size_t pairs) { return 2 + 4 * pairs + 4; }
  std::size_t BodySize(std::size_t pairs, std::size_t bytes) const {
    return bytes + (pairs > 1 ? (pairs - 1) * gap_ : 0);
  }
  bool Fits(std::size_t size) const {
    return HeaderSize(pending_.size() + 1) + BodySize(pending_.size() + 1, pending_bytes_ + size) <=
           kPageSize;
  }
  // A pair too big for one page (a very long address) takes whole pages of
  // its own, as an overflow chain would.
  void WriteOversized(const Pair& pair) {
    std::string block;
    PutUInt16(block, 0);
    PutUInt16(block, 0);
    PutUInt16(block, 0);
    block += pair.bytes;
    filler_.Append(block, (kPageSize - block.size() % kPageSize) % kPageSize);
    out_ += block;
  }

  std::string& out_;
  std::size_t gap_;
  FillerSource& filler_;
  std::vector<Pair> pending_;
  std::size_t pending_bytes_ = 0;
};

// Builds the file pair by pair; the internal records' counts and the
// header's numbers are filled in at the end.
class FatDbWriter {
 public:
  explicit FatDbWriter(const FatDbOptions& options)
      : options_(options),
        filler_(options.filler == Filler::kNoise, options.seed),
        pages_(out_, options.gap, filler_) {
    if (options_.paged && !options_.hash_file) out_ = HeaderPage(0);
    if (options_.internal_records)
      for (auto& pair : detail::InternalPairs(0, 0)) Add(std::move(pair));
  }

  void AddRecord(const CacheRecord& r) {
    total_length_ += static_cast<uint32_t>(r.content_length);  // wraps, never overflows
    ++records_;
    Add(detail::RecordPair(r));
  }
  // Leftover copies lie on pages of their own after the live pairs.
  void StartLeftovers() {
    leftovers_ = true;
    if (options_.paged) pages_.Flush();
  }
  void AddLeftover(const CacheRecord& r) { Add(detail::RecordPair(r)); }

  std::size_t Size() const {
    if (options_.hash_file) return hash_bytes_;
    return options_.paged ? pages_.Size() : out_.size();
  }

  std::string Finish() {
    if (options_.hash_file) {
      out_ = detail::BuildHashFile(hash_live_, hash_stale_, options_.min_size, filler_);
    } else if (options_.paged) {
      pages_.Flush();
      while (out_.size() < options_.min_size) pages_.EmptyPage();
      PatchInt32(out_, kMaxBucketOffset, static_cast<int32_t>(out_.size() / kPageSize - 1));
      PatchInt32(out_, kKeyCountOffset, static_cast<int32_t>(pairs_));
    } else if (out_.size() < options_.min_size) {
      filler_.Append(out_, options_.min_size - out_.size());
    }
    if (options_.internal_records) {
      PatchCount("INT_DiskCacheSize", static_cast<int32_t>(total_length_));
      PatchCount("INT_DiskCacheNumber", records_);
    }
    return std::move(out_);
  }

 private:
  void Add(Pair pair) {
    ++pairs_;
    if (options_.hash_file) {
      hash_bytes_ += pair.bytes.size() + 4;
      (leftovers_ ? hash_stale_ : hash_live_).push_back(std::move(pair));
      return;
    }
    if (options_.paged) {
      pages_.Add(std::move(pair));
      return;
    }
    if (pairs_ > 1) filler_.Append(out_, options_.gap);
    out_ += pair.bytes;
  }
  void PatchCount(std::string_view key, int32_t value) {
    // The internal records come first, so the first occurrence is theirs.
    const auto at = out_.find(key);
    if (at != std::string::npos && at >= 4) PatchInt32(out_, at - 4, value);
  }

  const FatDbOptions& options_;
  std::string out_;
  FillerSource filler_;
  PageWriter pages_;
  std::size_t pairs_ = 0;
  bool leftovers_ = false;
  std::vector<Pair> hash_live_, hash_stale_;
  std::size_t hash_bytes_ = 0;
  uint32_t total_length_ = 0;
  int32_t records_ = 0;
};

}  // namespace

std::string BuildFatDb(const std::vector<CacheRecord>& records, const FatDbOptions& options) {
  FatDbWriter writer(options);
  for (const auto& r : records) writer.AddRecord(r);
  writer.StartLeftovers();
  if (options.duplicate_every > 0)
    for (std::size_t i = 0; i < records.size(); ++i)
      if ((i + 1) % static_cast<std::size_t>(options.duplicate_every) == 0)
        writer.AddLeftover(records[i]);
  for (const auto& r : options.leftovers) writer.AddLeftover(r);
  return writer.Finish();
}

namespace detail {

std::string BuildFatDbWhile(const std::function<bool(CacheRecord&, std::size_t)>& next,
                            const FatDbOptions& options) {
  FatDbWriter writer(options);
  CacheRecord r;
  while (next(r, writer.Size())) writer.AddRecord(r);
  return writer.Finish();
}

}  // namespace detail
}  // namespace navfixture
