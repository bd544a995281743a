/*
 * Builds cache index files in memory with BuildFatDb and checks their bytes. The tests encode a
 * record again with EncodeRecord and search for those bytes, so position, order and number of
 * copies can be checked without parsing the file. The BothLayouts tests run once paged and once
 * flat; the PagedLayout tests look at page headers and page limits. The last test covers the large
 * generated files, their size and how densely names fill them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "navfixture.h"
#include "record_probe.h"

namespace {

using navfixture::BuildFatDb;
using navfixture::CacheRecord;
using navfixture::EncodeRecord;
using navfixture::FatDbOptions;
using navfixture_test::Int32At;

// The content lengths are 1000, 2000 and 3000, which gives the total of 6000 that the internal
// size record is checked against.
std::vector<CacheRecord> ThreeRecords() {
  std::vector<CacheRecord> records(3);
  const char* urls[] = {"http://www.example.com/", "http://www.example.com/b.gif",
                        "ftp://ftp.example.org/c.txt"};
  const char* types[] = {"text/html", "image/gif", "text/plain"};
  for (int i = 0; i < 3; ++i) {
    records[i].url = urls[i];
    records[i].cache_name = navfixture::CacheNameFor(100 + i, urls[i]);
    records[i].content_type = types[i];
    records[i].content_length = 1000 * (i + 1);
  }
  return records;
}

// Returns the offset of each match in rising order, or an empty list. The search resumes one byte
// after a match, so overlapping matches count too: "aa" in "aaa" is found at 0 and 1.
std::vector<std::size_t> FindAll(const std::string& haystack, const std::string& needle) {
  std::vector<std::size_t> at;
  for (auto p = haystack.find(needle); p != std::string::npos; p = haystack.find(needle, p + 1))
    at.push_back(p);
  return at;
}

// The parameter is the paged option: true builds the paged layout, false the flat one. Tests start
// from Options() and change only what they need.
class BothLayouts : public testing::TestWithParam<bool> {
 protected:
  FatDbOptions Options() const {
    FatDbOptions o;
    o.paged = GetParam();
    return o;
  }
};

TEST_P(BothLayouts, InternalRecordsThenRecordsInOrderThenLeftovers) {
  const auto records = ThreeRecords();
  FatDbOptions o = Options();
  // With three records, every second one means that only records[1] gets a leftover copy.
  o.duplicate_every = 2;
  CacheRecord ghost;
  ghost.url = "http://www.example.com/gone.html";
  ghost.cache_name = "M0GHOST1.HTM";
  o.leftovers.push_back(ghost);
  const std::string db = BuildFatDb(records, o);

  const auto size_at = FindAll(db, "INT_DiskCacheSize");
  const auto number_at = FindAll(db, "INT_DiskCacheNumber");
  ASSERT_EQ(size_at.size(), 1u);
  ASSERT_EQ(number_at.size(), 1u);
  // A pair's data lies directly before its key, so the four bytes ahead of the key's name are its
  // value.
  EXPECT_EQ(Int32At(db, size_at[0] - 4), 6000);  // the records' content lengths
  // The copy and the ghost are in the file as well, but only the three live records are counted.
  EXPECT_EQ(Int32At(db, number_at[0] - 4), 3);
  // The NUL is appended as a character because a NUL inside the literal would end the string
  // there. The match also shows that the value touches its key.
  EXPECT_EQ(FindAll(db, std::string("Netscape Internal Disk Cache") + '\0' +
                            "INT_ExternalCacheNameString")
                .size(),
            1u);

  std::vector<std::size_t> order;
  for (const auto& r : records) {
    const auto at = FindAll(db, EncodeRecord(r));
    ASSERT_FALSE(at.empty()) << r.url;
    // The first match is the live record; a leftover copy can only follow it.
    order.push_back(at[0]);
  }
  EXPECT_LT(size_at[0], order[0]);
  EXPECT_LT(order[0], order[1]);
  EXPECT_LT(order[1], order[2]);
  // The second record has a leftover copy after the live ones, the ghost
  // comes last.
  const auto copies = FindAll(db, EncodeRecord(records[1]));
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_GT(copies[1], order[2]);
  EXPECT_EQ(FindAll(db, EncodeRecord(records[0])).size(), 1u);
  const auto ghost_at = FindAll(db, EncodeRecord(ghost));
  ASSERT_EQ(ghost_at.size(), 1u);
  EXPECT_GT(ghost_at[0], copies[1]);
}

TEST_P(BothLayouts, NoiseStartsNoNameOutsideTheRecords) {
  auto records = ThreeRecords();
  FatDbOptions o = Options();
  // Wide gaps and a large minimum size make much more filler than records, which gives a stray
  // name start plenty of room to show up.
  o.gap = 300;
  o.min_size = 64 * 1024;
  const std::string db = BuildFatDb(records, o);
  EXPECT_GE(db.size(), o.min_size);
  EXPECT_EQ(navfixture_test::NameStartsOutside(db, records), 0);
}

// Equal options must give equal bytes, while a new seed must change them. The last part uses zero
// filler, so the gap before a record can be compared exactly.
TEST_P(BothLayouts, SameOptionsSameBytesOtherSeedOtherFiller) {
  const auto records = ThreeRecords();
  FatDbOptions o = Options();
  EXPECT_EQ(BuildFatDb(records, o), BuildFatDb(records, o));
  FatDbOptions other = o;
  other.seed = o.seed + 1;
  EXPECT_NE(BuildFatDb(records, o), BuildFatDb(records, other));
  FatDbOptions zeros = o;
  zeros.filler = navfixture::Filler::kZeros;
  // Without the internal records, no INT_ key may appear anywhere in the file.
  zeros.internal_records = false;
  zeros.gap = 5;
  const std::string db = BuildFatDb(records, zeros);
  const std::string second = EncodeRecord(records[1]);
  const auto at = db.find(second);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(db.substr(at - 5, 5), std::string(5, '\0'));
  EXPECT_EQ(db.find("INT_"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Layouts, BothLayouts, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "paged" : "flat"; });

TEST(PagedLayout, HeaderPageAndPairsThatStayOnTheirPage) {
  std::vector<CacheRecord> records;
  for (unsigned i = 0; i < 60; ++i) {
    CacheRecord r;
    r.url = "http://www.example.com/dir/page" + std::to_string(i) + ".html";
    r.cache_name = navfixture::CacheNameFor(i, r.url);
    records.push_back(r);
  }
  const std::string db = BuildFatDb(records);
  ASSERT_EQ(db.size() % 4096, 0u);
  EXPECT_GT(db.size() / 4096, 3u);  // the records need several pages
  EXPECT_EQ(Int32At(db, 0), 0x061561);
  EXPECT_EQ(Int32At(db, 12), 4096);
  // This header word holds the number of the last page, counted from 0: a file of 5 pages has 4
  // here.
  EXPECT_EQ(Int32At(db, 40), static_cast<int32_t>(db.size() / 4096 - 1));
  std::vector<int> pairs_on_page(db.size() / 4096, 0);
  for (const auto& r : records) {
    const std::string bytes = EncodeRecord(r);
    const auto at = db.find(bytes);
    ASSERT_NE(at, std::string::npos);
    // Compares the pages of the pair's first and last byte. A pair of 200 bytes at 8000 would end
    // at 8199, on page 2 instead of page 1, and fail.
    EXPECT_EQ(at / 4096, (at + bytes.size() - 1) / 4096) << r.url;
    ++pairs_on_page[at / 4096];
  }
  pairs_on_page[1] += 3;  // the internal records share the first page
  for (std::size_t page = 1; page < pairs_on_page.size(); ++page) {
    const auto* b = reinterpret_cast<const unsigned char*>(db.data() + page * 4096);
    // A page starts with its entry count, low byte first. Key and data are separate entries, so 5
    // pairs give 10.
    EXPECT_EQ(b[0] | (b[1] << 8), 2 * pairs_on_page[page]) << "page " << page;
  }
}

TEST(PagedLayout, PairLargerThanAPageTakesPagesOfItsOwn) {
  CacheRecord big;
  big.url = "http://www.example.com/?" + std::string(5000, 'q');
  big.cache_name = "M0BIGBIG.";
  auto records = ThreeRecords();
  // The big pair goes between ordinary ones, so the records after it must also survive its detour
  // onto other pages.
  records.insert(records.begin() + 1, big);
  const std::string db = BuildFatDb(records);
  EXPECT_EQ(db.size() % 4096, 0u);
  for (const auto& r : records) EXPECT_NE(db.find(EncodeRecord(r)), std::string::npos) << r.url;
}

TEST(LargeFatDb, SizeAndReproducibility) {
  const std::size_t mb = 1024 * 1024;
  const std::string db = navfixture::BuildLargeFatDb(mb, 3);
  EXPECT_EQ(db.size(), mb);
  EXPECT_EQ(db, navfixture::BuildLargeFatDb(mb, 3));
  EXPECT_NE(db, navfixture::BuildLargeFatDb(mb, 4));
  // A size that is not a whole number of pages may be exceeded but not undercut.
  EXPECT_GE(navfixture::BuildLargeFatDb(mb + 100, 3).size(), mb + 100);
  // The pages are full of records: a name for every 200 to 300 bytes.
  std::size_t names = 0;
  // The explicit length 5 is needed because the literal begins with NUL bytes and would otherwise
  // give an empty string.
  for (auto p = db.find(std::string("\0\0\0M0", 5)); p != std::string::npos;
       p = db.find(std::string("\0\0\0M0", 5), p + 1))
    ++names;
  // For 1048576 bytes the limits are 3495 and 5242 names.
  EXPECT_GT(names, mb / 300);
  EXPECT_LT(names, mb / 200);
}

}  // namespace
