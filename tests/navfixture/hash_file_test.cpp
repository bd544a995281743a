/*
 * Checks the hash file form of the cache index in two ways. First the header words and the records
 * are read straight from the bytes; then, where the old database library is installed, the file is
 * written to disk and the library must open it and return each live record's data.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "library_hash_file.h"
#include "navfixture.h"
#include "record_probe.h"
#include "support/test_world.h"

namespace {

using navfixture::BuildFatDb;
using navfixture::EncodeRecord;
using navfixture::Profile;

// Reads four bytes, highest first: 00 06 15 61 gives 0x061561. The cast stops bytes above 0x7F
// from being sign-extended, and at() throws when the file is too short.
uint32_t BigEndian32(const std::string& b, std::size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b.at(at + i));
  return v;
}

// Returns a copy with the hash file form switched on; the caller's profile is unchanged.
Profile HashProfile(const Profile& p) {
  Profile hashed = p;
  hashed.fat_options.hash_file = true;
  return hashed;
}

TEST(HashFile, HeaderPagesAndEveryPairInOnePiece) {
  const Profile p = navfixture::DemoProfile();
  ASSERT_TRUE(p.fat_options.hash_file);
  const std::string db = BuildFatDb(p.records, p.fat_options);
  ASSERT_EQ(db.size() % 4096, 0u);
  EXPECT_EQ(BigEndian32(db, 0), 0x061561u);
  EXPECT_EQ(BigEndian32(db, 8), 1234u);
  EXPECT_EQ(BigEndian32(db, 12), 4096u);
  EXPECT_EQ(BigEndian32(db, 56), p.records.size() + 3);  // keys: records and internal ones
  // The header holds the highest bucket number, so one more is the count.
  const uint32_t buckets = BigEndian32(db, 40) + 1;
  // Header, buckets, bitmap page, maybe pages of leftovers.
  EXPECT_GE(db.size() / 4096, buckets + 2);
  std::vector<navfixture::CacheRecord> all = p.records;
  // Leftovers are in the file too; left out of this list, their names would count as strays below.
  all.insert(all.end(), p.fat_options.leftovers.begin(), p.fat_options.leftovers.end());
  for (const auto& r : all) EXPECT_NE(db.find(EncodeRecord(r)), std::string::npos) << r.url;
  EXPECT_EQ(navfixture_test::NameStartsOutside(db, all), 0);
  EXPECT_EQ(db, BuildFatDb(p.records, p.fat_options));
}

// The database library that wrote such files (Debian's libdb1-compat), when
// it is installed: it must open the file and find every key it lists.
TEST(HashFile, TheDatabaseLibraryReadsItBack) {
  if (!navfixture::LibraryHashFile::Available()) GTEST_SKIP() << "libdb1-compat is not installed";
  testing_support::TempDir tmp;
  for (const Profile& p :
       {navfixture::DemoProfile(), HashProfile(navfixture::SyntheticProfile(3000, 12, 2))}) {
    const auto file = tmp.path() / "FAT.DB";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the library opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << BuildFatDb(p.records, p.fat_options);
    navfixture::LibraryHashFile db(file);
    // Only live records and the three internal ones may be listed, not the leftovers.
    EXPECT_EQ(db.Pairs().size(), p.records.size() + 3);
    std::size_t matched = 0;
    for (const auto& r : p.records) {
      std::string got;
      ASSERT_TRUE(db.Get(navfixture::EncodeKey(r), got)) << r.url;
      EXPECT_EQ(got, navfixture::EncodeData(r));
      ++matched;
    }
    std::string got;
    ASSERT_TRUE(db.Get("INT_ExternalCacheNameString", got));
    // The stored value includes its closing NUL.
    EXPECT_EQ(got, std::string("Netscape Internal Disk Cache") + '\0');
    EXPECT_EQ(matched, p.records.size());
  }
}

}  // namespace
