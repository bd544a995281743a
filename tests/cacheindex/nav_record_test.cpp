// Navigator's record layout read back from the pairs the fixture writer
// encodes as Navigator 3 did.
#include "cacheindex/nav_record.h"

#include <gtest/gtest.h>

#include <string>

#include "cacheindex/exact_index.h"
#include "navfixture.h"

namespace {

using cacheindex::NavDocument;
using cacheindex::NavPairKind;
using cacheindex::ReadNavPair;
using navfixture::CacheRecord;

// Builds cache records, encodes each as a key and data pair with the fixture writer, and checks
// what ReadNavPair makes of it: a document with name, type and address, one of the cache's own
// entries, or an unreadable pair. Unreadable pairs are made by changing or cutting a good pair in
// one place. The last test checks PatternType on its own, with plain type strings.
CacheRecord Record(std::string url, std::string name, std::string type = "text/html") {
  CacheRecord r;
  r.url = std::move(url);
  r.cache_name = std::move(name);
  r.content_type = std::move(type);
  return r;
}

TEST(NavRecord, DocumentsOfEveryKindGiveNameTypeAndAddress) {
  std::vector<CacheRecord> records = {
      Record("http://www.example.org/", "M0PP2P2H.HTM"),
      Record("http://www.example.org/a?" + std::string(600, 'q'), "M0PP2P2I.", "text/plain"),
      Record("ftp://ftp.example.org/pub/x.gif", "M0PP2P2J.GIF", "image/gif"),
      Record("", "M0PP2P2K.HTM"),
  };
  // The variants set further fields of the record, which must not disturb where name, type and
  // address are found.
  CacheRecord post = Record("http://www.example.org/cgi-bin/form", "M0PP2P2L.HTM");
  post.method = navfixture::kPost;
  CacheRecord ssl = Record("https://secure.example.org/", "M0PP2P2M.HTM");
  ssl.ssl = true;
  CacheRecord head = Record("http://www.example.org/h", "M0PP2P2N.HTM");
  head.method = navfixture::kHead;
  head.content_encoding = "x-gzip";
  head.charset = "iso-8859-1";
  head.incomplete = true;
  records.insert(records.end(), {post, ssl, head});
  for (const CacheRecord& r : records) {
    SCOPED_TRACE(r.url.substr(0, 60));
    // A new document for each record, so values left from the one before cannot satisfy the
    // checks.
    NavDocument doc;
    ASSERT_EQ(ReadNavPair(navfixture::EncodeKey(r), navfixture::EncodeData(r), doc),
              NavPairKind::kDocument);
    // The address comes back whole, also the one of 625 characters, and an empty one still counts
    // as a document.
    EXPECT_EQ(doc.address, r.url);
    EXPECT_EQ(doc.name, r.cache_name);
    EXPECT_EQ(doc.type, r.content_type);
  }
}

TEST(NavRecord, TheCachesOwnRecordsAndForeignPairs) {
  NavDocument doc;
  for (const char* key :
       {"INT_DiskCacheSize", "INT_DiskCacheNumber", "INT_ExternalCacheNameString"})
    EXPECT_EQ(ReadNavPair(key, "1234", doc), NavPairKind::kCacheInfo) << key;

  const CacheRecord r = Record("http://www.example.org/", "M0PP2P2H.HTM");
  const std::string key = navfixture::EncodeKey(r);
  const std::string data = navfixture::EncodeData(r);
  std::string v5 = data;
  v5[4] = 5;  // another format version
  std::string wrong_size = data;
  wrong_size[0] = static_cast<char>(wrong_size[0] + 1);
  std::string key_wrong_size = key;
  key_wrong_size[0] = static_cast<char>(key_wrong_size[0] + 1);
  std::string url_without_nul = key;
  // The address starts at byte 8 of the key, so its 23 characters end at byte 30 and this
  // overwrites the zero byte at 31.
  url_without_nul[8 + r.url.size()] = 'x';
  // Each of the first six pairs spoils one half and leaves the other intact, so the refusal can
  // only come from that one change.
  const std::vector<std::pair<std::string, std::string>> foreign = {
      {key, v5},
      {key, wrong_size},
      {key, data.substr(0, 60)},
      {key_wrong_size, data},
      {url_without_nul, data},
      {key.substr(0, 10), data},
      {"", ""},
      {"some key", "some data"},
  };
  for (const auto& [k, d] : foreign) EXPECT_EQ(ReadNavPair(k, d, doc), NavPairKind::kUnreadable);
}

TEST(NavRecord, ContentTypesAreReadAsTheBytePatternReadsThem) {
  // A type containing "html" gets "t" as its first character, a space ends the type while the
  // semicolon before it stays, and 29 characters are cut to 25. An empty type stays empty.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"text/html", "text/html"},
      {"application/xhtml+xml", "tpplication/xhtml+xml"},
      {"text/html; charset=iso-8859-1", "text/html;"},
      {"application/x-shockwave-flash", "application/x-shockwave-f"},  // 25 bytes
      {"", ""},
  };
  for (const auto& [stored, read] : cases) EXPECT_EQ(cacheindex::PatternType(stored), read);
}

}  // namespace
