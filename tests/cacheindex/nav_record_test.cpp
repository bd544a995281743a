// Navigator's record layouts read back from the pairs the fixture writer
// encodes as Navigator 3 (format 3) and Communicator 4 (formats 4 and 5) did.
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

// Builds cache records, encodes them with the fixture writer and hands the key and data to
// ReadNavPair, checking both the kind it returns and the fields it fills in. Sound records make
// the round trip in formats 3, 4 and 5. The other pairs are mostly one good record with a few
// bytes changed or cut off, to separate foreign pairs from unreadable ones. The content type
// pattern is checked by itself through PatternType.
CacheRecord Record(std::string url, std::string name, std::string type = "text/html") {
  CacheRecord r;
  r.url = std::move(url);
  r.cache_name = std::move(name);
  r.content_type = std::move(type);
  return r;
}

std::vector<CacheRecord> EveryKind() {
  // The second URL has 625 characters, so its length does not fit in one byte. The fourth record
  // has an empty URL and must still be read as a document.
  std::vector<CacheRecord> records = {
      Record("http://www.example.org/", "M0PP2P2H.HTM"),
      Record("http://www.example.org/a?" + std::string(600, 'q'), "M0PP2P2I.", "text/plain"),
      Record("ftp://ftp.example.org/pub/x.gif", "M0PP2P2J.GIF", "image/gif"),
      Record("", "M0PP2P2K.HTM"),
  };
  CacheRecord post = Record("http://www.example.org/cgi-bin/form", "M0PP2P2L.HTM");
  post.method = navfixture::kPost;
  CacheRecord ssl = Record("https://secure.example.org/", "M0PP2P2M.HTM");
  ssl.ssl = true;
  ssl.page_services_url = "https://secure.example.org/?services";
  CacheRecord head = Record("http://www.example.org/h", "M0PP2P2N.HTM");
  head.method = navfixture::kHead;
  head.content_encoding = "x-gzip";
  head.charset = "iso-8859-1";
  head.incomplete = true;
  head.last_modified = 0;
  head.last_accessed = navfixture::UtcTime(1999, 3, 4);
  head.expires = navfixture::UtcTime(2000, 1, 1);
  head.content_length = 123456;
  records.insert(records.end(), {post, ssl, head});
  return records;
}

TEST(NavRecord, DocumentsOfEveryKindInEveryFormatGiveTheirFields) {
  for (int format : {3, 4, 5}) {
    for (CacheRecord r : EveryKind()) {
      r.format = format;
      SCOPED_TRACE("format " + std::to_string(format) + " " + r.url.substr(0, 60));
      NavDocument doc;
      std::string problem;
      ASSERT_EQ(ReadNavPair(navfixture::EncodeKey(r), navfixture::EncodeData(r), doc, &problem),
                NavPairKind::kDocument)
          << problem;
      EXPECT_EQ(doc.address, r.url);
      EXPECT_EQ(doc.name, r.cache_name);
      EXPECT_EQ(doc.type, r.content_type);
      const cacheindex::NavRecordFields& f = doc.fields;
      EXPECT_EQ(f.format, format);
      EXPECT_EQ(f.method, r.method);
      EXPECT_EQ(f.post, r.method == navfixture::kPost);
      EXPECT_EQ(f.secure, r.ssl);
      EXPECT_EQ(f.last_modified, r.last_modified);
      EXPECT_EQ(f.last_accessed, r.last_accessed);
      EXPECT_EQ(f.expires, r.expires);
      EXPECT_EQ(f.content_length, r.content_length);
      EXPECT_EQ(f.charset, r.charset);
      EXPECT_EQ(f.encoding, r.content_encoding);
    }
  }
}

TEST(NavRecord, TheCachesOwnRecordsForeignPairsAndUnreadableRecords) {
  NavDocument doc;
  for (const char* key :
       {"INT_DiskCacheSize", "INT_DiskCacheNumber", "INT_ExternalCacheNameString", "INT_Anything"})
    EXPECT_EQ(ReadNavPair(key, "1234", doc), NavPairKind::kCacheInfo) << key;

  const CacheRecord r = Record("http://www.example.org/", "M0PP2P2H.HTM");
  const std::string key = navfixture::EncodeKey(r);
  const std::string data = navfixture::EncodeData(r);
  // Byte 4 holds the format number. 2 and 6 lie just outside the formats 3 to 5, and such a pair
  // counts as foreign, not as a damaged record.
  auto with_version = [&](int v) {
    std::string d = data;
    d[4] = static_cast<char>(v);
    return d;
  };
  for (const auto& [k, d] :
       std::vector<std::pair<std::string, std::string>>{{key, with_version(2)},
                                                        {key, with_version(6)},
                                                        {key, data.substr(0, 7)},
                                                        {"", ""},
                                                        {"some key", "some data"}})
    EXPECT_EQ(ReadNavPair(k, d, doc), NavPairKind::kForeign);

  std::string wrong_size = data;
  wrong_size[0] = static_cast<char>(wrong_size[0] + 1);
  std::string key_wrong_size = key;
  key_wrong_size[0] = static_cast<char>(key_wrong_size[0] + 1);
  std::string url_without_nul = key;
  // The URL starts at byte 8 of the key, so with its 23 characters the closing NUL sits at byte
  // 31.
  url_without_nul[8 + r.url.size()] = 'x';
  // A name length that reaches past the record, its size fields made right.
  std::string long_name = data;
  long_name[29] = static_cast<char>(0xF0);
  // The cut data keeps a size field that matches it.
  auto cut = [](std::string d, std::size_t n) {
    d.resize(n);
    // The size is stored low byte first, so 60 becomes 60, 0, 0, 0; this way of setting it holds
    // only for n below 256. With the old size left in place, the size check would answer instead
    // of the one each cut is meant to reach.
    d[0] = static_cast<char>(n);
    d[1] = d[2] = d[3] = 0;
    return d;
  };
  CacheRecord five = r;
  five.format = 5;
  const std::string data5 = navfixture::EncodeData(five);
  // The third member is a piece of text that the reported problem must contain, so a pair refused
  // for another reason fails the test.
  const std::vector<std::tuple<std::string, std::string, std::string>> unreadable = {
      {key, wrong_size, "size field"},       {key_wrong_size, data, "key's size"},
      {url_without_nul, data, "NUL"},        {key.substr(0, 10), data, "key"},
      {key, long_name, "cache file name"},   {key, cut(data, 60), "runs past"},
      {key, cut(data, 12), "last accessed"}, {key, cut(data5, 57), "security info"},
  };
  for (const auto& [k, d, why] : unreadable) {
    SCOPED_TRACE(why);
    std::string problem;
    ASSERT_EQ(ReadNavPair(k, d, doc, &problem), NavPairKind::kUnreadable);
    EXPECT_NE(problem.find(why), std::string::npos) << problem;
    // The format is reported even for an unreadable record, while the name stays empty. Byte 4 is
    // there to compare with in each case, as the shortest data is 12 bytes long.
    EXPECT_EQ(doc.fields.format, static_cast<unsigned char>(d[4]));
    EXPECT_TRUE(doc.name.empty());
  }
}

TEST(NavRecord, ContentTypesAreReadAsTheBytePatternReadsThem) {
  // The type ends at the first byte outside 33 to 127, so the space cuts off the charset, and at
  // 25 bytes at the latest. Where "html" occurs in it the first byte becomes "t": that turns
  // "application/xhtml+xml" into "tpplication/xhtml+xml" and leaves "text/html" as it was.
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
