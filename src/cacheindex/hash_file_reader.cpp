#include "cacheindex/hash_file_reader.h"

#include <array>
#include <vector>

namespace cacheindex {
namespace {

// The header: 32-bit fields, always stored big-endian, then the spare-page
// counts of the 32 split points and the bitmap page addresses.
constexpr uint32_t kMagic = 0x061561;
constexpr std::size_t kHeaderBytes = 17 * 4 + 32 * 4 + 32 * 2;
constexpr int kSplitPoints = 32;
enum HeaderField {
  kMagicField,
  kVersion,
  kByteOrder,
  kPageSize,
  kPageShift,
  kDirectorySize,
  kSegmentSize,
  kSegmentShift,
  kOverflowPoint,
  kLastFreed,
  kMaxBucket,
  kHighMask,
  kLowMask,
  kFillFactor,
  kKeyCount,
  kHeaderPages,
  kCharKeyHash,
  kSpares,  // the first of 32
};
constexpr uint32_t kLittleEndian = 1234;
constexpr uint32_t kBigEndian = 4321;
constexpr uint32_t kMinPageSize = 256;
constexpr uint32_t kMaxPageSize = 65536;

// A page starts with a table of 16-bit entries: their count n, n entries,
// the free space and the offset of the lowest stored byte. Entries come in
// twos: a pair's key offset and data offset, or a code in the second place.
constexpr uint16_t kOverflowLink = 0;  // first entry: the next page's address
constexpr uint16_t kPartialKey = 1;    // big pair: part of the key, more follows
constexpr uint16_t kFullKey = 2;       // big pair: key (or data) continues on the next page
constexpr uint16_t kFullKeyData = 3;   // big pair: the key ends here / the data ends here
constexpr uint16_t kRealKey = 4;       // from here on, second entries are data offsets

struct Header {
  uint32_t page_size = 0;
  uint32_t overflow_point = 0;
  uint32_t max_bucket = 0;
  uint32_t header_pages = 0;
  uint32_t key_count = 0;
  std::array<uint32_t, kSplitPoints> spares{};
  bool big_endian_pages = false;
};

uint32_t BigEndian32(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// The smallest i with 2^i >= n.
uint32_t CeilLog2(uint64_t n) {
  uint32_t i = 0;
  while ((uint64_t{1} << i) < n) ++i;
  return i;
}

class HashFile {
 public:
  HashFile(int64_t size, const ReadAt& read, const HashPairSink& sink)
      : size_(size), read_(read), sink_(sink) {}

  HashFileCheck Read() {
    if (!ReadHeader()) return result_;
    visited_.assign(static_cast<std::size_t>(pages_), false);
    page_.resize(header_.page_size);
    bool pages_missing = false;
    for (uint64_t bucket = 0; bucket <= header_.max_bucket; ++bucket) {
      // Bucket pages lie in rising order; the library reads a page beyond
      // the end of the file as an empty page, so every later bucket is empty.
      const uint64_t first = BucketPage(bucket);
      if (first >= pages_) {
        pages_missing = true;
        break;
      }
      if (!ReadChain(first)) return result_;
    }
    // Pages missing at the end read as empty buckets, as the library never
    // writes a bucket that stayed empty; a file cut off at a page boundary
    // shows only in the pairs that the header counts. The count is checked
    // only then: a header not written back since the last changes (a
    // browser that ended without closing the file) counts other pairs than
    // the pages hold, and those pages are read all the same.
    if (pages_missing && pairs_ < header_.key_count) {
      Fail("truncated (fewer pairs than the header counts)");
      return result_;
    }
    result_.valid = true;
    return result_;
  }

 private:
  bool Fail(std::string problem) {
    result_.valid = false;
    result_.problem = std::move(problem);
    return false;
  }

  bool ReadHeader() {
    if (size_ < static_cast<int64_t>(kHeaderBytes)) return Fail("shorter than a hash file header");
    std::array<unsigned char, kHeaderBytes> h{};
    if (read_(0, h.data(), kHeaderBytes) != static_cast<long>(kHeaderBytes)) {
      return Fail("the header cannot be read");
    }
    auto field = [&](int i) { return BigEndian32(h.data() + 4 * i); };
    if (field(kMagicField) != kMagic) return Fail("not a hash file");
    const uint32_t version = field(kVersion);
    if (version != 1 && version != 2) return Fail("unknown hash file version");
    const uint32_t order = field(kByteOrder);
    if (order != kLittleEndian && order != kBigEndian) return Fail("unknown byte order");
    header_.big_endian_pages = order == kBigEndian;
    header_.page_size = field(kPageSize);
    const uint32_t shift = field(kPageShift);
    if (header_.page_size < kMinPageSize || header_.page_size > kMaxPageSize || shift > 16 ||
        (uint32_t{1} << shift) != header_.page_size) {
      return Fail("bad page size");
    }
    header_.overflow_point = field(kOverflowPoint);
    header_.max_bucket = field(kMaxBucket);
    const uint32_t high = field(kHighMask);
    const uint32_t low = field(kLowMask);
    header_.header_pages = field(kHeaderPages);
    header_.key_count = field(kKeyCount);
    if (header_.overflow_point >= kSplitPoints) return Fail("bad split point");
    if ((high & (high + 1)) != 0 || low != high >> 1 || header_.max_bucket < low ||
        header_.max_bucket > high) {
      return Fail("bad bucket masks");
    }
    if (CeilLog2(uint64_t{header_.max_bucket} + 1) > header_.overflow_point) {
      return Fail("buckets beyond the split point");
    }
    if (header_.header_pages < 1 ||
        uint64_t{header_.header_pages} * header_.page_size < kHeaderBytes) {
      return Fail("bad header size");
    }
    for (int i = 0; i < kSplitPoints; ++i) header_.spares[i] = field(kSpares + i);
    for (uint32_t i = 1; i <= header_.overflow_point; ++i) {
      if (header_.spares[i] < header_.spares[i - 1]) return Fail("bad spare page counts");
    }
    if (size_ % header_.page_size != 0) return Fail("truncated (not a whole number of pages)");
    pages_ = static_cast<uint64_t>(size_) / header_.page_size;
    if (pages_ < header_.header_pages) return Fail("truncated header");
    return true;
  }

  uint64_t BucketPage(uint64_t bucket) const {
    uint64_t page = bucket + header_.header_pages;
    if (bucket > 0) page += header_.spares[CeilLog2(bucket + 1) - 1];
    return page;
  }

  // The page an overflow address names: split point and page within it,
  // which must be one of the overflow pages made at that split point.
  bool OverflowPage(uint16_t address, uint64_t& page) {
    const uint32_t split = address >> 11;
    const uint32_t number = address & 0x7FF;
    const uint32_t before = split > 0 ? header_.spares[split - 1] : 0;
    if (split > header_.overflow_point || number == 0 || number > header_.spares[split] - before) {
      return Fail("bad overflow page address");
    }
    page = BucketPage((uint64_t{1} << split) - 1) + number;
    if (page >= pages_) return Fail("overflow page beyond the end of the file");
    return true;
  }

  // Reads a page into page_ and checks its entry table; false on a fault.
  bool Load(uint64_t page) {
    if (page < header_.header_pages || page >= pages_) return Fail("page outside the file");
    if (visited_[page]) return Fail("a page is reached twice");
    visited_[page] = true;
    const long want = static_cast<long>(header_.page_size);
    if (read_(static_cast<int64_t>(page * header_.page_size), page_.data(), want) != want) {
      return Fail("a page cannot be read");
    }
    entries_ = Entry(0);
    if ((std::size_t{entries_} + 3) * 2 > header_.page_size) return Fail("bad page entry count");
    return true;
  }

  // Entry i of the loaded page's table (0 is the count).
  uint16_t Entry(std::size_t i) const {
    const unsigned char* p = page_.data() + 2 * i;
    return header_.big_endian_pages ? static_cast<uint16_t>(p[0] << 8 | p[1])
                                    : static_cast<uint16_t>(p[1] << 8 | p[0]);
  }
  uint16_t FreeSpace() const { return Entry(std::size_t{entries_} + 1); }
  std::size_t TableEnd() const { return (std::size_t{entries_} + 3) * 2; }
  std::string_view Bytes(std::size_t from, std::size_t to) const {
    return {reinterpret_cast<const char*>(page_.data()) + from, to - from};
  }

  // One bucket: its page and the overflow pages chained to it.
  bool ReadChain(uint64_t page) {
    for (bool more = true; more;) {
      if (!Load(page)) return false;
      more = false;
      std::size_t above = header_.page_size;  // the lowest byte of the pair above
      for (std::size_t i = 1; i <= entries_; i += 2) {
        if (i + 1 > entries_) return Fail("a page entry without its partner");
        const uint16_t key = Entry(i);
        const uint16_t data = Entry(i + 1);
        if (data >= kRealKey) {
          if (data < TableEnd() || key < data || key > above) return Fail("bad pair offsets");
          sink_(Bytes(key, above), Bytes(data, key));
          ++pairs_;
          above = data;
          continue;
        }
        if (data == kOverflowLink) {
          // The link to the next page is the table's last entry.
          if (i + 1 != entries_) return Fail("bad page link");
          if (!OverflowPage(key, page)) return false;
          more = true;
          break;
        }
        // A big pair fills the pages it lies on from their first entry.
        if (i != 1) return Fail("big pair after other pairs");
        if (!ReadBigPair(page, more)) return false;
        break;
      }
    }
    return true;
  }

  // A pair that spans pages, starting on the loaded page: its key in pieces,
  // then its data in pieces, each page's piece at the top of that page.
  // more tells whether the bucket goes on, and next with which page.
  bool ReadBigPair(uint64_t& next, bool& more) {
    std::string key, data;
    bool in_key = true;
    for (;;) {
      const uint16_t n = entries_;
      const uint16_t at = Entry(1);
      const uint16_t code = Entry(2);
      if ((n != 2 && n != 4) || at < TableEnd() || at > header_.page_size) {
        return Fail("bad big pair page");
      }
      const bool linked = n >= 4;
      const uint16_t link = linked ? Entry(3) : 0;
      const bool link_only = linked && Entry(4) == kOverflowLink;
      auto follow = [&]() -> bool {
        if (!linked) return Fail("big pair without its next page");
        uint64_t page = 0;
        return OverflowPage(link, page) && Load(page);
      };
      const std::string_view piece = Bytes(at, header_.page_size);
      if (in_key) {
        key += piece;
        if (code == kPartialKey || code == kFullKey) {
          if (!link_only || n != 4) return Fail("bad big pair page");
          in_key = code == kPartialKey;
          if (!follow()) return false;
          continue;
        }
        if (code != kFullKeyData) return Fail("bad big pair page");
        // The key ends here; the data starts below it, and goes on to the
        // next page when it filled this one.
        if (linked && !link_only) {
          const uint16_t below = Entry(4);
          if (below < TableEnd() || below > at) return Fail("bad big pair page");
          data += Bytes(below, at);
        }
        if (FreeSpace() == 0) {
          in_key = false;
          if (!follow()) return false;
          continue;
        }
      } else {
        data += piece;
        if (code == kFullKey) {
          if (!link_only || n != 4) return Fail("bad big pair page");
          if (!follow()) return false;
          continue;
        }
        if (code != kFullKeyData || (linked && !link_only)) {
          return Fail("bad big pair page");
        }
      }
      sink_(key, data);
      ++pairs_;
      more = linked;
      return !linked || OverflowPage(link, next);
    }
  }

  int64_t size_;
  const ReadAt& read_;
  const HashPairSink& sink_;
  HashFileCheck result_;
  Header header_;
  uint64_t pages_ = 0;
  uint64_t pairs_ = 0;  // handed to sink_
  std::vector<bool> visited_;
  std::vector<unsigned char> page_;
  uint16_t entries_ = 0;
};

}  // namespace

HashFileCheck ReadHashFile(int64_t size, const ReadAt& read, const HashPairSink& sink) {
  return HashFile(size, read, sink).Read();
}

}  // namespace cacheindex
