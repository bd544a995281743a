#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "navfixture.h"
#include "record_probe.h"
#include "support/test_world.h"

namespace {

using navfixture::BuildFatDb;
using navfixture::EncodeRecord;
using navfixture::Profile;

uint32_t BigEndian32(const std::string& b, std::size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b.at(at + i));
  return v;
}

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
  const uint32_t buckets = BigEndian32(db, 40) + 1;
  // Header, buckets, bitmap page, maybe pages of leftovers.
  EXPECT_GE(db.size() / 4096, buckets + 2);
  std::vector<navfixture::CacheRecord> all = p.records;
  all.insert(all.end(), p.fat_options.leftovers.begin(), p.fat_options.leftovers.end());
  for (const auto& r : all) EXPECT_NE(db.find(EncodeRecord(r)), std::string::npos) << r.url;
  EXPECT_EQ(navfixture_test::NameStartsOutside(db, all), 0);
  EXPECT_EQ(db, BuildFatDb(p.records, p.fat_options));
}

// The database library that wrote such files (Debian's libdb1-compat), when
// it is installed: it must open the file and find every key it lists.
struct Dbt {
  void* data;
  std::size_t size;
};
struct Db {
  int type;
  int (*close)(Db*);
  int (*del)(const Db*, const Dbt*, unsigned);
  int (*get)(const Db*, const Dbt*, Dbt*, unsigned);
  int (*put)(const Db*, Dbt*, const Dbt*, unsigned);
  int (*seq)(const Db*, Dbt*, Dbt*, unsigned);
  int (*sync)(const Db*, unsigned);
  void* internal;
  int (*fd)(const Db*);
};
using DbOpen = Db* (*)(const char*, int, int, int, const void*);
constexpr int kHashType = 1;
constexpr unsigned kFirst = 3, kNext = 7;

TEST(HashFile, TheDatabaseLibraryReadsItBack) {
  void* lib = dlopen("libdb1.so.2", RTLD_NOW);
  if (!lib) GTEST_SKIP() << "libdb1-compat is not installed";
  auto open = reinterpret_cast<DbOpen>(dlsym(lib, "__dbopen"));
  ASSERT_NE(open, nullptr);
  testing_support::TempDir tmp;
  for (const Profile& p :
       {navfixture::DemoProfile(), HashProfile(navfixture::SyntheticProfile(3000, 12, 2))}) {
    const std::string file = (tmp.path() / "FAT.DB").string();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << BuildFatDb(p.records, p.fat_options);
    Db* db = open(file.c_str(), O_RDONLY, 0, kHashType, nullptr);
    ASSERT_NE(db, nullptr);
    std::vector<std::pair<std::string, std::string>> pairs;
    Dbt key{}, value{};
    for (int rc = db->seq(db, &key, &value, kFirst); rc == 0; rc = db->seq(db, &key, &value, kNext))
      pairs.emplace_back(std::string(static_cast<char*>(key.data), key.size),
                         std::string(static_cast<char*>(value.data), value.size));
    EXPECT_EQ(pairs.size(), p.records.size() + 3);
    std::size_t matched = 0;
    for (const auto& r : p.records) {
      const std::string k = navfixture::EncodeKey(r);
      Dbt want{const_cast<char*>(k.data()), k.size()}, got{};
      ASSERT_EQ(db->get(db, &want, &got, 0), 0) << r.url;
      EXPECT_EQ(std::string(static_cast<char*>(got.data), got.size), navfixture::EncodeData(r));
      ++matched;
    }
    const std::string name = "INT_ExternalCacheNameString";
    Dbt want{const_cast<char*>(name.data()), name.size()}, got{};
    ASSERT_EQ(db->get(db, &want, &got, 0), 0);
    EXPECT_EQ(std::string(static_cast<char*>(got.data), got.size),
              std::string("Netscape Internal Disk Cache") + '\0');
    EXPECT_EQ(matched, p.records.size());
    db->close(db);
  }
  dlclose(lib);
}

}  // namespace
