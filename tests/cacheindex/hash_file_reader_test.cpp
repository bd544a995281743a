// The hash file reader against files the database library itself wrote
// (libdb1-compat): it must list exactly the pairs the library's sequential read
// lists, in the same order, and refuse damaged files without harm.
#include "cacheindex/hash_file_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "library_hash_file.h"
#include "navfixture.h"
#include "support/test_world.h"

namespace {

using navfixture::LibraryFileOptions;
using navfixture::LibraryHashFile;
using Pairs = std::vector<std::pair<std::string, std::string>>;

#define SKIP_WITHOUT_LIBRARY() \
  if (!LibraryHashFile::Available()) GTEST_SKIP() << "libdb1-compat is not installed"

std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

cacheindex::HashFileCheck ReadBytes(const std::string& bytes, Pairs& pairs) {
  pairs.clear();
  return cacheindex::ReadHashFile(
      static_cast<int64_t>(bytes.size()),
      [&](int64_t offset, unsigned char* buffer, long count) -> long {
        if (offset < 0 || static_cast<std::size_t>(offset) > bytes.size()) return -1;
        const std::size_t n = std::min<std::size_t>(count, bytes.size() - offset);
        std::copy_n(bytes.data() + offset, n, buffer);
        return static_cast<long>(n);
      },
      [&](std::string_view key, std::string_view data) { pairs.emplace_back(key, data); });
}

// A length drawn so that pairs of every kind occur: small ones, ones near the
// size of a page (where the library splits a pair over pages at the edges),
// and ones over several pages.
std::size_t DrawLength(std::mt19937& rng, unsigned page) {
  switch (rng() % 6) {
    case 0:
      return rng() % 8;
    case 1:
    case 2:
      return 1 + rng() % 120;
    case 3:
      return page / 2 + rng() % page;
    case 4:
      return page - 40 + rng() % 60;
    default:
      return page + rng() % (3 * page);
  }
}

// Compares two lists of pairs without printing them whole.
void ExpectSamePairs(const Pairs& got, const Pairs& want) {
  EXPECT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
    if (got[i] != want[i]) {
      ADD_FAILURE() << "pair " << i << " differs: key " << got[i].first.substr(0, 30) << " ("
                    << got[i].first.size() << "+" << got[i].second.size() << " bytes), wanted "
                    << want[i].first.substr(0, 30) << " (" << want[i].first.size() << "+"
                    << want[i].second.size() << " bytes)";
      return;
    }
  }
}

Pairs Sorted(Pairs p) {
  std::sort(p.begin(), p.end());
  return p;
}

// Several sessions of stores, replacements and deletions by the library, as a
// browser works on its cache index. live is what the file holds afterwards.
// Pairs larger than a quarter page are stored once and never looked up again:
// the library does not find such pairs reliably, so it would keep two copies
// of a replaced one and fail to delete it.
void LibraryWorkload(const std::filesystem::path& file, const LibraryFileOptions& options,
                     unsigned seed, std::map<std::string, std::string>& live) {
  std::mt19937 rng(seed);
  std::vector<std::string> keys;  // the ones that may be replaced or deleted
  live.clear();
  auto text = [&](std::size_t n, char base) {
    std::string s(n, base);
    for (char& c : s) c = static_cast<char>(base + rng() % 26);
    return s;
  };
  for (int session = 0; session < 3; ++session) {
    LibraryHashFile db(file, options);
    for (int op = 0; op < 150; ++op) {
      const unsigned what = rng() % 10;
      if (what < 6 || keys.empty()) {
        std::string key = std::to_string(live.size()) + "." + std::to_string(op) + ":" +
                          text(DrawLength(rng, options.page_size), 'a');
        const std::string data = text(DrawLength(rng, options.page_size), 'A');
        db.Put(key, data);
        live[key] = data;
        if (key.size() + data.size() <= options.page_size / 4) keys.push_back(std::move(key));
        continue;
      }
      const std::size_t i = rng() % keys.size();
      if (what < 8) {
        live[keys[i]] = text(rng() % (options.page_size / 4 - keys[i].size() + 1), 'A');
        db.Put(keys[i], live[keys[i]]);
      } else {
        EXPECT_TRUE(db.Delete(keys[i]));
        live.erase(keys[i]);
        keys.erase(keys.begin() + static_cast<long>(i));
      }
    }
  }
}

struct Layout {
  unsigned page_size;
  bool big_endian;
};

// Every pair the library stored and did not delete is read, once; the order
// is that of the library's sequential read, where that read lists them all
// (with pairs over several pages it sometimes stops early).
TEST(HashFileReader, ListsWhatTheLibraryStoredInItsOrder) {
  SKIP_WITHOUT_LIBRARY();
  testing_support::TempDir tmp;
  int complete_orders = 0;
  for (const Layout layout : {Layout{512, false}, Layout{512, true}, Layout{4096, false},
                              Layout{4096, true}, Layout{1024, false}, Layout{256, true}}) {
    for (unsigned seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(testing::Message() << "page " << layout.page_size << " big-endian "
                                      << layout.big_endian << " seed " << seed);
      const auto file = tmp.path() / ("w" + std::to_string(seed) + ".db");
      std::filesystem::remove(file);
      std::map<std::string, std::string> live;
      LibraryWorkload(file, {layout.page_size, layout.big_endian}, seed, live);
      Pairs read;
      const auto check = ReadBytes(Slurp(file), read);
      ASSERT_TRUE(check.valid) << check.problem;
      ExpectSamePairs(Sorted(read), Pairs(live.begin(), live.end()));
      LibraryHashFile db(file, {layout.page_size, layout.big_endian});
      const Pairs listed = db.Pairs();
      if (listed.size() == live.size()) {
        ++complete_orders;
        ExpectSamePairs(read, listed);
      }
    }
  }
  EXPECT_GE(complete_orders, 5);
}

// Pairs whose sizes lie at the edges where the library splits a pair over
// pages: a key or data that just fills, or just overfills, a page.
TEST(HashFileReader, PairsAtThePageEdges) {
  SKIP_WITHOUT_LIBRARY();
  testing_support::TempDir tmp;
  const unsigned page = 512;
  const auto file = tmp.path() / "edges.db";
  {
    LibraryHashFile db(file, {page, false});
    int serial = 0;
    for (std::size_t key :
         {std::size_t{4}, std::size_t{250}, std::size_t{480}, std::size_t{490}, std::size_t{494},
          std::size_t{498}, std::size_t{502}, std::size_t{506}, std::size_t{1200}}) {
      for (std::size_t data = 0; data < 1100; data += data < 440 || data > 520 ? 110 : 4) {
        std::string k = std::to_string(serial++) + "/" + std::string(key, 'k');
        db.Put(k.substr(0, std::max(key, std::size_t{4})), std::string(data, 'd'));
      }
    }
  }
  LibraryHashFile db(file, {page, false});
  Pairs read;
  const auto check = ReadBytes(Slurp(file), read);
  ASSERT_TRUE(check.valid) << check.problem;
  ExpectSamePairs(read, db.Pairs());
}

// The fixture's own hash-file layout (the demo profile's FAT.DB) reads as the
// library reads it; the leftovers in its free space are no pairs.
TEST(HashFileReader, TheDemoFileReadsAsTheLibraryReadsIt) {
  SKIP_WITHOUT_LIBRARY();
  testing_support::TempDir tmp;
  const navfixture::Profile demo = navfixture::DemoProfile();
  const std::string bytes = navfixture::BuildFatDb(demo.records, demo.fat_options);
  const auto file = tmp.path() / "FAT.DB";
  std::ofstream(file, std::ios::binary) << bytes;
  Pairs read;
  const auto check = ReadBytes(bytes, read);
  ASSERT_TRUE(check.valid) << check.problem;
  EXPECT_EQ(read.size(), demo.records.size() + 3);
  LibraryHashFile db(file);
  ExpectSamePairs(read, db.Pairs());
}

// Little-endian 16-bit page entries of a file with 512-byte pages.
constexpr unsigned kPage = 512;
uint16_t EntryAt(const std::string& b, std::size_t page, std::size_t i) {
  const std::size_t at = page * kPage + 2 * i;
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                               static_cast<unsigned char>(b[at + 1]) << 8);
}
void SetEntry(std::string& b, std::size_t page, std::size_t i, uint16_t v) {
  b[page * kPage + 2 * i] = static_cast<char>(v & 0xFF);
  b[page * kPage + 2 * i + 1] = static_cast<char>(v >> 8);
}
void SetHeader(std::string& b, std::size_t field, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[4 * field + i] = static_cast<char>(v >> (24 - 8 * i));
}
// The first page after the header for which want(page) holds.
std::size_t FindPage(const std::string& b, const std::function<bool(std::size_t)>& want) {
  for (std::size_t p = 1; p < b.size() / kPage; ++p)
    if (want(p)) return p;
  ADD_FAILURE() << "no such page";
  return 1;
}
// Every page whose first entries are an ordinary pair (not all of them lie
// in a bucket's chain).
std::vector<std::size_t> PagesOfPairs(const std::string& b) {
  std::vector<std::size_t> pages;
  for (std::size_t p = 1; p < b.size() / kPage; ++p)
    if (EntryAt(b, p, 0) >= 2 && EntryAt(b, p, 0) < 100 && EntryAt(b, p, 2) >= 4)
      pages.push_back(p);
  EXPECT_FALSE(pages.empty());
  return pages;
}
// A page in the middle of a big pair: a piece, more to follow, a link.
bool Continues(const std::string& b, std::size_t p) {
  return EntryAt(b, p, 0) == 4 && EntryAt(b, p, 2) == 2 && EntryAt(b, p, 4) == 0;
}

TEST(HashFileReader, DamagedFilesAreRefusedWithoutHarm) {
  SKIP_WITHOUT_LIBRARY();
  testing_support::TempDir tmp;
  const auto file = tmp.path() / "good.db";
  std::map<std::string, std::string> live;
  LibraryWorkload(file, {kPage, false}, 7, live);
  const std::string good = Slurp(file);
  Pairs read;
  ASSERT_TRUE(ReadBytes(good, read).valid);
  const std::size_t pages = good.size() / kPage;

  const std::vector<std::pair<const char*, std::function<void(std::string&)>>> damage = {
      {"empty", [](std::string& b) { b.clear(); }},
      {"shorter than the header", [](std::string& b) { b.resize(200); }},
      {"cut inside a page", [](std::string& b) { b.resize(b.size() - 100); }},
      {"cut before the overflow pages", [&](std::string& b) { b.resize(4 * kPage); }},
      {"another magic", [](std::string& b) { b[1] = 7; }},
      {"another version", [](std::string& b) { SetHeader(b, 1, 9); }},
      {"unknown byte order", [](std::string& b) { SetHeader(b, 2, 1111); }},
      {"page size not a power of two", [](std::string& b) { SetHeader(b, 3, 1000); }},
      {"page size beside its shift", [](std::string& b) { SetHeader(b, 4, 10); }},
      {"split point out of range", [](std::string& b) { SetHeader(b, 8, 40); }},
      {"more buckets than the masks allow", [](std::string& b) { SetHeader(b, 10, 1u << 30); }},
      {"spare counts falling", [](std::string& b) { SetHeader(b, 17 + 1, 0xFFFFFFFFu); }},
      {"no header pages", [](std::string& b) { SetHeader(b, 15, 0); }},
      {"entry count larger than the page", [&](std::string& b) { SetEntry(b, 1, 0, 0xFFFF); }},
      {"pair offset beyond the page",
       [&](std::string& b) {
         for (std::size_t p : PagesOfPairs(b)) SetEntry(b, p, 1, 0xFFF0);
       }},
      {"data above its key",
       [&](std::string& b) {
         for (std::size_t p : PagesOfPairs(b))
           SetEntry(b, p, 2, static_cast<uint16_t>(EntryAt(b, p, 1) + 1));
       }},
      {"overflow link to a page number 0",
       [&](std::string& b) {
         const std::size_t p = FindPage(b, [&](std::size_t q) { return Continues(b, q); });
         SetEntry(b, p, 3, static_cast<uint16_t>(EntryAt(b, p, 3) & 0xF800));
       }},
      {"overflow link past the split point",
       [&](std::string& b) {
         const std::size_t p = FindPage(b, [&](std::size_t q) { return Continues(b, q); });
         SetEntry(b, p, 3, static_cast<uint16_t>(31 << 11 | 1));
       }},
      {"a chain that loops",
       [&](std::string& b) {
         // The page after a continuing big-pair page is its next piece: it
         // gets the link that leads to itself.
         const std::size_t p = FindPage(b, [&](std::size_t q) {
           return Continues(b, q) && q + 1 < pages && Continues(b, q + 1);
         });
         SetEntry(b, p + 1, 3, EntryAt(b, p, 3));
       }},
      {"big pair ends without its data",
       [&](std::string& b) {
         const std::size_t p = FindPage(
             b, [&](std::size_t q) { return EntryAt(b, q, 0) == 2 && EntryAt(b, q, 2) == 3; });
         SetEntry(b, p, 2, 2);
       }},
      {"unknown big pair code",
       [&](std::string& b) {
         const std::size_t p = FindPage(b, [&](std::size_t q) { return Continues(b, q); });
         SetEntry(b, p, 2, 1);  // a key piece in the middle of the data
         SetEntry(b, p, 4, 9);
       }},
      {"the fixture's paged layout, which has no buckets",
       [](std::string& b) { b = navfixture::BuildFatDb(navfixture::DemoProfile().records, {}); }},
  };
  for (const auto& [name, harm] : damage) {
    SCOPED_TRACE(name);
    std::string bad = good;
    harm(bad);
    const auto check = ReadBytes(bad, read);
    EXPECT_FALSE(check.valid);
    EXPECT_FALSE(check.problem.empty());
  }
}

// A file cut off at any page boundary (a copy that stopped early) is refused
// or read whole: missing bucket pages read as empty buckets, so only the
// header's count of pairs tells that some are gone. The count (offset 56 of
// the big-endian header) is not trusted where no page is missing.
TEST(HashFileReader, AFileCutAtAPageBoundaryIsNotTakenForAWholeOne) {
  SKIP_WITHOUT_LIBRARY();
  testing_support::TempDir tmp;
  const auto file = tmp.path() / "good.db";
  std::map<std::string, std::string> live;
  LibraryWorkload(file, {kPage, false}, 11, live);
  const std::string good = Slurp(file);
  Pairs read;
  ASSERT_TRUE(ReadBytes(good, read).valid);
  ASSERT_EQ(read.size(), live.size());
  for (std::size_t pages = good.size() / kPage - 1; pages >= 1; --pages) {
    const auto check = ReadBytes(good.substr(0, pages * kPage), read);
    if (check.valid) {
      EXPECT_EQ(read.size(), live.size()) << "cut after " << pages << " pages";
    }
  }
  // A whole file whose header was not written back after its last changes
  // (it counts more pairs than the pages hold) is read all the same.
  std::string stale = good;
  const uint32_t counted = static_cast<uint32_t>(live.size() + 7);
  for (int i = 0; i < 4; ++i) stale[56 + i] = static_cast<char>(counted >> (24 - 8 * i));
  ASSERT_TRUE(ReadBytes(stale, read).valid);
  EXPECT_EQ(read.size(), live.size());
}

}  // namespace
