// A FAT.DB that is a genuine hash file of the kind Navigator's database
// library writes: a header page (its fields big-endian), 2^k bucket pages
// (little-endian), one overflow bitmap page; each pair lies in the bucket its
// key hashes to, so the library can open the file and look every key up.
// Leftover copies lie in the free space of the pages, below the live pairs,
// or on pages after the bitmap page that the library never reads.
#include <stdexcept>

#include "byte_writer.h"
#include "fat_layout.h"

namespace navfixture::detail {
namespace {

constexpr std::size_t kPage = 4096;
constexpr int kFillFactor = 8;
// Room a page keeps for the pointer to an overflow page.
constexpr std::size_t kOverflowPointer = 4;

void PutBigEndian32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The library's default hash: h = h * 33 + byte.
uint32_t KeyHash(std::string_view key) {
  uint32_t h = 0;
  for (char c : key) h = (h << 5) + h + static_cast<unsigned char>(c);
  return h;
}

std::string_view KeyOf(const Pair& p) { return std::string_view(p.bytes).substr(p.data_size); }

std::string HeaderPage(int k, std::size_t keys) {
  const uint32_t buckets = 1u << k;
  std::string h;
  PutBigEndian32(h, 0x061561);  // magic
  PutBigEndian32(h, 2);         // version
  PutBigEndian32(h, 1234);      // byte order of the pages: little-endian
  PutBigEndian32(h, kPage);
  PutBigEndian32(h, 12);  // page shift
  PutBigEndian32(h, 256);
  PutBigEndian32(h, 256);
  PutBigEndian32(h, 8);
  PutBigEndian32(h, static_cast<uint32_t>(k));  // overflow point
  PutBigEndian32(h, 2);                         // last freed
  PutBigEndian32(h, buckets - 1);               // max bucket
  PutBigEndian32(h, 2 * buckets - 1);           // high mask
  PutBigEndian32(h, buckets - 1);               // low mask
  PutBigEndian32(h, kFillFactor);
  PutBigEndian32(h, static_cast<uint32_t>(keys));
  PutBigEndian32(h, 1);  // header pages
  // The hash of the library's check key (with its NUL), so that a reader
  // knows the hash function.
  PutBigEndian32(h, KeyHash(std::string_view("%$sniglet^&", 12)));
  for (int i = 0; i < 32; ++i)  // spare pages per split point
    PutBigEndian32(h, i == k || i == k + 1 ? static_cast<uint32_t>(k + 1) : 0);
  // The bitmap page's address: split point k, page 1.
  h.push_back(static_cast<char>((k << 11 | 1) >> 8));
  h.push_back(static_cast<char>((k << 11 | 1) & 0xFF));
  h.resize(kPage, '\0');
  return h;
}

std::string BitmapPage(int k) {
  std::string page;
  PutInt32(page, static_cast<int32_t>((0xFFFFFFFFu << (k + 1)) | 1u));
  page.resize(kPage, '\xFF');
  return page;
}

std::size_t Used(const std::vector<const Pair*>& pairs) {
  std::size_t used = 6 + kOverflowPointer;  // count, free space, data offset
  for (const Pair* p : pairs) used += p->bytes.size() + 4;
  return used;
}

// A bucket page: the offset table, free space (filler and leftovers), the
// pairs packed against the end in the order given.
std::string BucketPage(const std::vector<const Pair*>& pairs, std::vector<const Pair*>& stale,
                       FillerSource& filler) {
  std::size_t low = kPage;
  std::vector<std::pair<std::size_t, std::size_t>> offsets;  // key, data
  for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
    const std::size_t key = low - KeyOf(**it).size();
    low = key - (*it)->data_size;
    offsets.emplace_back(key, low);
  }
  std::string page;
  PutUInt16(page, static_cast<uint16_t>(2 * pairs.size()));
  // The table starts with the pair at the top of the page: the library takes
  // each pair's sizes from its offsets and those of the pair above it.
  for (const auto& [key, data] : offsets) {
    PutUInt16(page, static_cast<uint16_t>(key));
    PutUInt16(page, static_cast<uint16_t>(data));
  }
  PutUInt16(page, static_cast<uint16_t>(low - page.size() - 4));  // free space
  PutUInt16(page, static_cast<uint16_t>(low));
  // Leftovers that fit go just below the live pairs.
  std::string below;
  for (auto it = stale.begin(); it != stale.end();) {
    if (page.size() + below.size() + (*it)->bytes.size() + 16 <= low) {
      below = (*it)->bytes + below;
      it = stale.erase(it);
    } else {
      ++it;
    }
  }
  filler.Append(page, low - page.size() - below.size());
  page += below;
  for (const Pair* p : pairs) page += p->bytes;
  return page;
}

}  // namespace

std::string BuildHashFile(const std::vector<Pair>& live, const std::vector<Pair>& leftovers,
                          std::size_t min_size, FillerSource& filler) {
  // The fewest buckets (at least 2, the fill factor as a guide) in which
  // every bucket's pairs fit on its page.
  int k = 1;
  while ((std::size_t{1} << k) * kFillFactor < live.size()) ++k;
  std::vector<std::vector<const Pair*>> buckets;
  for (;; ++k) {
    if (k > 20) throw std::invalid_argument("pairs too large for a hash file page");
    buckets.assign(std::size_t{1} << k, {});
    for (const Pair& p : live) buckets[KeyHash(KeyOf(p)) & ((1u << k) - 1)].push_back(&p);
    bool fits = true;
    for (const auto& b : buckets) fits = fits && Used(b) <= kPage;
    if (fits) break;
  }
  std::vector<const Pair*> stale;
  for (const Pair& p : leftovers) stale.push_back(&p);

  std::string out = HeaderPage(k, live.size());
  for (const auto& b : buckets) {
    if (b.empty() && stale.empty()) {
      out.append(kPage, '\0');  // a page never written is all zeros
      continue;
    }
    out += BucketPage(b, stale, filler);
  }
  out += BitmapPage(k);
  // Leftovers without room on a bucket page: pages after the bitmap page.
  std::string tail;
  for (const Pair* p : stale) {
    if (tail.size() % kPage + p->bytes.size() > kPage)
      filler.Append(tail, kPage - tail.size() % kPage);
    tail += p->bytes;
  }
  if (!tail.empty()) filler.Append(tail, (kPage - tail.size() % kPage) % kPage);
  out += tail;
  while (out.size() < min_size) filler.Append(out, kPage);
  return out;
}

}  // namespace navfixture::detail
