/*
 * Pins down the byte layout of encoded cache records by encoding a CacheRecord and reading the
 * bytes back at fixed offsets. ProbeRecord walks the same bytes as a scanner would and reports
 * where it meets the name, method, content type and URL, and FoundByPattern turns that into a yes
 * or no. The parameterized test holds the full layout for plain records, and the tests after it
 * change one property at a time, such as SSL or POST, to show which step of the scan then misses.
 * The last tests cover the internal records, UtcTime and CacheNameFor.
 */
#include <gtest/gtest.h>

#include "navfixture.h"
#include "record_probe.h"

namespace {

using navfixture::CacheRecord;
using navfixture::EncodeData;
using navfixture::EncodeKey;
using navfixture::EncodeRecord;
using navfixture_test::FieldTestByte;
using navfixture_test::FoundByPattern;
using navfixture_test::Int32At;
using navfixture_test::kNameOffset;
using navfixture_test::ProbeRecord;

// The fixed length 1234 is stored as D2 04 00 00, which holds no M and so can't start a false name
// before the real one.
CacheRecord Record(std::string url, std::string name, std::string type, int method = 0) {
  CacheRecord r;
  r.url = std::move(url);
  r.cache_name = std::move(name);
  r.content_type = std::move(type);
  r.method = method;
  r.content_length = 1234;
  return r;
}

struct LayoutCase {
  const char* what;
  CacheRecord record;
};

// The test framework finds this overload by argument type and prints the case's label instead of
// the struct's raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

class RecordLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(RecordLayout, ScannerMeetsNameFieldsTypeAndAddressWhereExpected) {
  const CacheRecord& r = GetParam().record;
  const std::string data = EncodeData(r);
  const std::string key = EncodeKey(r);
  const std::string bytes = EncodeRecord(r);
  // The key follows the data with no gap, so an offset into data is also valid in bytes, and the
  // key starts at data.size(). The test stops here if that doesn't hold.
  ASSERT_EQ(bytes, data + key);

  // Data header and name.
  EXPECT_EQ(Int32At(data, 0), static_cast<int32_t>(data.size()));
  EXPECT_EQ(Int32At(data, 4), 3);
  EXPECT_EQ(Int32At(data, 8), r.last_modified);
  EXPECT_EQ(Int32At(data, 20), r.content_length);
  // Stored lengths count the closing NUL: M0PP2P2H.HTM has 12 characters and is stored with 13, in
  // the four bytes just before the name.
  EXPECT_EQ(Int32At(data, kNameOffset - 4), static_cast<int32_t>(r.cache_name.size() + 1));
  EXPECT_EQ(data.substr(kNameOffset, r.cache_name.size() + 1), r.cache_name + '\0');

  // The 25 bytes after the name's NUL, the method as the 26th, the content
  // type (with its length in front) 12 bytes on.
  const auto probe = ProbeRecord(r);
  EXPECT_TRUE(probe.name_first);
  EXPECT_TRUE(probe.fields_clear);
  EXPECT_EQ(probe.method_byte, r.method);
  // The scan needs a method byte outside 32..127. The cases here use 0 and 2, which both are.
  EXPECT_FALSE(FieldTestByte(static_cast<char>(probe.method_byte)));
  EXPECT_EQ(Int32At(bytes, probe.type_at - 4), static_cast<int32_t>(r.content_type.size() + 1));
  EXPECT_EQ(bytes.substr(probe.type_at, r.content_type.size() + 1), r.content_type + '\0');

  // The key: its size, the URL's length + 1, the URL, a NUL, int32 0.
  const auto n = static_cast<int32_t>(r.url.size());
  EXPECT_EQ(Int32At(key, 0), n + 13);
  EXPECT_EQ(key.size(), static_cast<std::size_t>(n + 13));
  EXPECT_EQ(Int32At(key, 4), n + 1);
  EXPECT_EQ(key.substr(8, r.url.size() + 1), r.url + '\0');
  EXPECT_EQ(Int32At(key, 9 + n), 0);
  // The data ends with URL length + 19 zero bytes.
  EXPECT_EQ(data.substr(data.size() - r.url.size() - 19), std::string(r.url.size() + 19, '\0'));

  // The address search meets the URL's first two letters after URL length +
  // 42 reads, so within its 150 bytes for URLs of up to 108 characters.
  EXPECT_EQ(probe.search_reads, r.url.size() + 42);
  EXPECT_EQ(FoundByPattern(r), r.url.size() <= 108);
}

// The last two cases stand on either side of the search limit. The address up to the path has 21
// characters, so 87 more make 108 and 150 reads, which is found, while 88 more make 109 and 151
// reads, which is not. The labels become test names, so they hold just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordLayout,
    testing::Values(
        LayoutCase{"html", Record("http://www.example.com/a.html", "M0PP2P2H.HTM", "text/html")},
        LayoutCase{"gif", Record("http://www.example.com/p.gif", "M0PP2P5N.GIF", "image/gif")},
        LayoutCase{"plain_ftp", Record("ftp://ftp.example.org/README", "M0PP2P5N.", "text/plain")},
        LayoutCase{"gopher",
                   Record("gopher://g.example.net/00/x.txt", "M0ABCDEF.TXT", "text/plain")},
        LayoutCase{"head", Record("http://www.example.com/h.html", "M0ABCDEF", "text/html", 2)},
        LayoutCase{"url_108", Record("http://x.example.com/" + std::string(87, 'a'), "M0AAAAAA.",
                                     "text/html")},
        LayoutCase{"url_109", Record("http://x.example.com/" + std::string(88, 'a'), "M0AAAAAB.",
                                     "text/html")}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(RecordLayoutOutsideThePattern, SslFieldsHoldAPrintableByte) {
  CacheRecord r = Record("https://shop.example.com/a.html", "M0PP2P2H.HTM", "text/html");
  r.ssl = true;
  const auto probe = ProbeRecord(r);
  // Of the two sizes, 128 is the byte 0x80 and lies outside 32..127, but 40 is 0x28 and lies
  // inside. That one byte is enough to spoil the 25 that must be clear.
  EXPECT_FALSE(probe.fields_clear);
  const std::string bytes = EncodeRecord(r);
  // security on, key size 128, key-secret size 40 ("(") follow the flag.
  EXPECT_EQ(Int32At(bytes, probe.name_end + 6), 1);
  EXPECT_EQ(Int32At(bytes, probe.name_end + 10), 128);
  EXPECT_EQ(bytes[probe.name_end + 14], '(');
  EXPECT_FALSE(FoundByPattern(r));
}

TEST(RecordLayoutOutsideThePattern, PostHeadersPushTheContentTypeAway) {
  CacheRecord r = Record("http://news.example.net/f.cgi", "M0PP2P2H.CGI", "text/html", 1);
  const auto probe = ProbeRecord(r);
  EXPECT_TRUE(probe.fields_clear);
  EXPECT_EQ(probe.method_byte, 1);
  const std::string bytes = EncodeRecord(r);
  // The fields and the method byte still pass, so the content type is what breaks the match: it is
  // absent at its usual place and turns up further on.
  EXPECT_NE(bytes.substr(probe.type_at, 10), std::string("text/html") + '\0');
  EXPECT_NE(bytes.find("text/html", probe.type_at), std::string::npos);
  // The POST key: size URL length + 29, then int32 16 and a 16-byte digest.
  const std::string key = EncodeKey(r);
  const auto n = static_cast<int32_t>(r.url.size());
  // The extra 16 bytes over the 13 of a plain key are the digest, whose length replaces the final
  // zero.
  EXPECT_EQ(Int32At(key, 0), n + 29);
  EXPECT_EQ(key.size(), static_cast<std::size_t>(n + 29));
  EXPECT_EQ(Int32At(key, 9 + n), 16);
  EXPECT_FALSE(FoundByPattern(r));
  // Different URLs, different digests.
  CacheRecord other = r;
  other.url = "http://news.example.net/g.cgi";
  // Both URLs have the same length, so the digest starts at 13 + n in either key.
  EXPECT_NE(EncodeKey(other).substr(13 + n), key.substr(13 + n));
}

TEST(RecordLayoutOutsideThePattern, EncodingAndCharsetAreCountedStrings) {
  CacheRecord r = Record("http://www.example.com/a.html", "M0PP2P2H.HTM", "text/html");
  r.charset = "iso-8859-1";
  const std::string bytes = EncodeRecord(r);
  const auto probe = ProbeRecord(r);
  // Steps over the type and its NUL to the next length field. An absent string is a zero length
  // with no bytes after it, so the charset's length comes 4 bytes later.
  const std::size_t after_type = probe.type_at + r.content_type.size() + 1;
  EXPECT_EQ(Int32At(bytes, after_type), 0);  // no encoding
  EXPECT_EQ(Int32At(bytes, after_type + 4), 11);
  EXPECT_EQ(bytes.substr(after_type + 8, 11), std::string("iso-8859-1") + '\0');
  // The address search now needs 11 more reads.
  EXPECT_EQ(probe.search_reads, r.url.size() + 42 + 11);
}

TEST(RecordLayoutOutsideThePattern, DateBytesCanStartAFalseName) {
  // 0x4D5A = "MZ": a content length whose bytes look like a name's start.
  CacheRecord r = Record("http://www.example.com/a.html", "M0PP2P2H.HTM", "text/html");
  // The length is stored low byte first at offset 20, so the pair stands before the real name at
  // offset 33 and a scan meets it first.
  r.content_length = 0x5A4D;
  EXPECT_FALSE(ProbeRecord(r).name_first);
  EXPECT_FALSE(FoundByPattern(r));
}

TEST(RecordLayoutOutsideThePattern, RejectsUnknownMethods) {
  EXPECT_THROW(EncodeData(Record("http://a.example/", "M0AAAAAA.", "text/html", 3)),
               std::invalid_argument);
}

TEST(InternalRecords, CountsAndCacheNameAsNavigatorStoresThem) {
  // Each number comes before its name, low byte first: 5000 is 0x1388 and 12 is 0x0C. The explicit
  // length 4 keeps the NULs in the literals.
  const std::string expected =
      std::string("\x88\x13\0\0", 4) + "INT_DiskCacheSize" + std::string("\x0C\0\0\0", 4) +
      "INT_DiskCacheNumber" + "Netscape Internal Disk Cache" + '\0' + "INT_ExternalCacheNameString";
  EXPECT_EQ(navfixture::EncodeInternalRecords(5000, 12), expected);
}

TEST(UtcTime, KnownDates) {
  EXPECT_EQ(navfixture::UtcTime(1970, 1, 1, 0), 0);
  EXPECT_EQ(navfixture::UtcTime(1998, 6, 1), navfixture::kDefaultTime);
  // The first of March 2000 counts a leap day, and the next date is the last second of a leap
  // year.
  EXPECT_EQ(navfixture::UtcTime(2000, 3, 1, 0), 951868800);
  EXPECT_EQ(navfixture::UtcTime(1996, 12, 31, 23, 59, 59), 852076799);
}

TEST(CacheNameFor, NavigatorStyleNames) {
  struct Case {
    unsigned serial;
    const char* url;
    const char* name;
  };
  // The serial becomes seven base-36 digits after the M, so 35 gives Z and 36 * 36 gives 100. The
  // extension comes from the last path part, without query or fragment, in capitals, cut to three
  // characters and ended by the first character that is no letter or digit. Without one, the dot
  // stays.
  for (const Case& c : {
           Case{0, "http://www.example.com/a.html", "M0000000.HTM"},
           Case{35, "http://www.example.com/a.gif", "M000000Z.GIF"},
           Case{36 * 36, "http://www.example.com/pic.jpeg?x=1.html", "M0000100.JPE"},
           Case{1, "http://www.example.com/", "M0000001."},
           Case{1, "http://www.example.com", "M0000001."},
           Case{1, "ftp://ftp.example.org/pub/README", "M0000001."},
           Case{1, "http://www.example.com/dir.v2/page", "M0000001."},
           Case{1, "http://www.example.com/a.t-z", "M0000001.T"},
           Case{1, "gopher://g.example.net/00/x.txt#top", "M0000001.TXT"},
       })
    EXPECT_EQ(navfixture::CacheNameFor(c.serial, c.url), c.name) << c.url;
}

}  // namespace
