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
using detail::PutInt32;
using detail::PutUInt16;

constexpr std::size_t kPageSize = 4096;

// The first page: the header fields a hash file starts with (magic, version,
// byte order, page size, ...), zeros after them. It names no buckets.
std::string HeaderPage(std::size_t pages, std::size_t pairs) {
  std::string h;
  PutInt32(h, 0x061561);  // magic
  PutInt32(h, 2);         // version
  PutInt32(h, 1234);      // byte order: little-endian
  PutInt32(h, static_cast<int32_t>(kPageSize));
  PutInt32(h, 12);  // page shift
  PutInt32(h, 256);
  PutInt32(h, 256);
  PutInt32(h, 8);
  PutInt32(h, 0);                            // overflow point
  PutInt32(h, 0);                            // last freed
  PutInt32(h, static_cast<int32_t>(pages));  // max bucket
  PutInt32(h, 0);                            // high mask
  PutInt32(h, 0);                            // low mask
  PutInt32(h, 8);                            // fill factor
  PutInt32(h, static_cast<int32_t>(pairs));  // number of keys
  PutInt32(h, 1);                            // header pages
  h.resize(kPageSize, '\0');
  return h;
}

// Lays pairs out on pages in the order given: within a page the first pair
// comes first in the file, so file order is the order of `pairs`.
class PageWriter {
 public:
  PageWriter(std::string& out, std::size_t gap, FillerSource& filler)
      : out_(out), gap_(gap), filler_(filler) {}

  void Add(const std::string& pair) {
    if (!pending_.empty() && !Fits(pair.size())) Flush();
    if (pending_.empty() && !Fits(pair.size())) {
      WriteOversized(pair);
      return;
    }
    pending_.push_back(&pair);
  }

  void Flush() {
    if (pending_.empty()) return;
    const std::size_t header = HeaderSize(pending_.size());
    const std::size_t body = BodySize(pending_, 0);
    const std::size_t start = kPageSize - body;  // first pair's data
    std::string page;
    PutUInt16(page, static_cast<uint16_t>(2 * pending_.size()));
    std::size_t at = start;
    for (const std::string* pair : pending_) {
      // Offsets of the key and of the data. The key starts where the record
      // size says the data ends; for the internal pairs the data is all but
      // the key name, which is close enough for a reader of this fixture.
      const std::size_t data_size = DataSize(*pair);
      PutUInt16(page, static_cast<uint16_t>(at + data_size));
      PutUInt16(page, static_cast<uint16_t>(at));
      at += pair->size() + gap_;
    }
    PutUInt16(page, static_cast<uint16_t>(start - header));  // free bytes
    PutUInt16(page, static_cast<uint16_t>(start));
    filler_.Append(page, start - page.size());
    for (std::size_t i = 0; i < pending_.size(); ++i) {
      page += *pending_[i];
      if (i + 1 < pending_.size()) filler_.Append(page, gap_);
    }
    out_ += page;
    pending_.clear();
  }

  void EmptyPage() {
    std::string page;
    PutUInt16(page, 0);
    PutUInt16(page, static_cast<uint16_t>(kPageSize - 6));
    PutUInt16(page, static_cast<uint16_t>(kPageSize));
    filler_.Append(page, kPageSize - page.size());
    out_ += page;
  }

 private:
  static std::size_t HeaderSize(std::size_t pairs) { return 2 + 4 * pairs + 4; }
  std::size_t BodySize(const std::vector<const std::string*>& pairs, std::size_t extra) const {
    std::size_t size = extra;
    for (const std::string* p : pairs) size += p->size();
    const std::size_t count = pairs.size() + (extra ? 1 : 0);
    return size + (count > 1 ? (count - 1) * gap_ : 0);
  }
  bool Fits(std::size_t size) const {
    return HeaderSize(pending_.size() + 1) + BodySize(pending_, size) <= kPageSize;
  }
  static std::size_t DataSize(const std::string& pair) {
    if (pair.size() < 4) return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(pair.data());
    const std::size_t size =
        b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::size_t>(b[3]) << 24);
    return size <= pair.size() ? size : 4;
  }
  // A pair too big for one page (a very long address) takes whole pages of
  // its own, as an overflow chain would.
  void WriteOversized(const std::string& pair) {
    std::string block;
    PutUInt16(block, 0);
    PutUInt16(block, 0);
    PutUInt16(block, 0);
    block += pair;
    const std::size_t rest = (kPageSize - block.size() % kPageSize) % kPageSize;
    filler_.Append(block, rest);
    out_ += block;
  }

  std::string& out_;
  std::size_t gap_;
  FillerSource& filler_;
  std::vector<const std::string*> pending_;
};

}  // namespace

std::string BuildFatDb(const std::vector<CacheRecord>& records, const FatDbOptions& options) {
  std::vector<std::string> live;
  if (options.internal_records) {
    int32_t total = 0;
    for (const auto& r : records) total += r.content_length;
    live = detail::InternalPairs(total, static_cast<int32_t>(records.size()));
  }
  for (const auto& r : records) live.push_back(EncodeRecord(r));
  std::vector<std::string> stale;
  if (options.duplicate_every > 0)
    for (std::size_t i = 0; i < records.size(); ++i)
      if ((i + 1) % static_cast<std::size_t>(options.duplicate_every) == 0)
        stale.push_back(EncodeRecord(records[i]));
  for (const auto& r : options.leftovers) stale.push_back(EncodeRecord(r));

  FillerSource filler(options.filler == Filler::kNoise, options.seed);
  std::string out;
  if (options.paged) {
    out = HeaderPage(0, live.size());
    PageWriter pages(out, options.gap, filler);
    for (const auto& pair : live) pages.Add(pair);
    pages.Flush();
    // Leftover copies lie on pages of their own after the live pairs.
    for (const auto& pair : stale) pages.Add(pair);
    pages.Flush();
    while (out.size() < options.min_size) pages.EmptyPage();
    // The header's bucket count now that the page count is known.
    std::string count;
    PutInt32(count, static_cast<int32_t>(out.size() / kPageSize - 1));
    out.replace(40, 4, count);
  } else {
    bool first = true;
    for (const auto* group : {&live, &stale})
      for (const auto& pair : *group) {
        if (!first) filler.Append(out, options.gap);
        out += pair;
        first = false;
      }
    if (out.size() < options.min_size) filler.Append(out, options.min_size - out.size());
  }
  return out;
}

}  // namespace navfixture
