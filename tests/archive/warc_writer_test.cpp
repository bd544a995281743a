/*
 * Tests the archive output from its small parts up to whole files: digests, date text and JSON
 * strings directly, and the writer by adding records and unpacking its bytes with ReadWarc. Source
 * and Page supply fixed input that a test then adjusts. The writer collects gzip members in
 * bytes() and, in parallel, one index() entry for each document. Offsets and lengths noted by the
 * writer are therefore compared with those the reader measured.
 */
#include "archive/warc_writer.h"

#include <gtest/gtest.h>

#include "archive/digest.h"
#include "archive/warc_text.h"
#include "warc_reading.h"

namespace archive {
namespace {

using archive_test::ReadWarc;

// The date is fixed because it comes out as the WARC-Date of the warcinfo record, which keeps the
// output repeatable.
ArchiveSource Source() {
  ArchiveSource s;
  s.software = "Surfkeep 5.00";
  s.fat_db = "C:\\NETSCAPE\\CACHE\\FAT.DB";
  s.reader = "exact";
  s.fat_db_date = 896702400;  // 1998-06-01T12:00:00Z
  return s;
}

ArchiveRecord Page(std::string address, std::string body) {
  ArchiveRecord r;
  r.address = std::move(address);
  r.type = "text/html";
  r.cache_file = "M0000001.HTM";
  r.body = std::move(body);
  return r;
}

// Base32 turns five bits into one character and pads to a multiple of eight: "f" is 01100110,
// split into 01100 (12, M) and 11000 (24, Y), then six equals signs. A SHA-1 digest of 160 bits
// fills exactly 32 characters, so it carries no padding.
TEST(DigestTest, Base32AndShaAsTheirStandardsGiveThem) {
  // RFC 4648's vectors.
  const std::pair<std::string, std::string> cases[] = {{"", ""},
                                                       {"f", "MY======"},
                                                       {"fo", "MZXQ===="},
                                                       {"foo", "MZXW6==="},
                                                       {"foob", "MZXW6YQ="},
                                                       {"fooba", "MZXW6YTB"},
                                                       {"foobar", "MZXW6YTBOI======"}};
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(Base32(reinterpret_cast<const unsigned char*>(in.data()), in.size()), out) << in;
  }
  // SHA-1 of "abc": a9993e36 4706816a ba3e2571 7850c26c 9cd0d89d.
  EXPECT_EQ(WarcDigest("abc"), "sha1:VGMT4NSHA2AWVOR6EVYXQUGCNSONBWE5");
  EXPECT_EQ(Sha256Digest("abc"),
            "sha256:ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // The reused context gives every input its own digest, in any order.
  Sha1Hasher hasher;
  // The second "abc" follows an empty and a large input, so state left over in the context would
  // change its digest.
  for (const std::string& in :
       {std::string("abc"), std::string(), std::string(100000, 'x'), std::string("abc")}) {
    EXPECT_EQ(hasher.Sha1(in), Sha1(in)) << in.size();
    EXPECT_EQ(hasher.WarcDigest(in), WarcDigest(in)) << in.size();
  }
}

// Values below zero are written as the epoch, and values past 253402300799, the last second of
// year 9999, as that second, so the year keeps four digits.
TEST(WarcTextTest, DatesAreUtcAndCutToTheRangeTheFormatWrites) {
  const std::pair<int64_t, std::string> cases[] = {
      {896702400, "1998-06-01T12:00:00Z"},    {0, "1970-01-01T00:00:00Z"},
      {-1, "1970-01-01T00:00:00Z"},           {951782400, "2000-02-29T00:00:00Z"},
      {4294967295, "2106-02-07T06:28:15Z"},   {253402300799, "9999-12-31T23:59:59Z"},
      {253402300800, "9999-12-31T23:59:59Z"}, {-62135596800, "1970-01-01T00:00:00Z"},
  };
  for (const auto& [seconds, text] : cases) {
    EXPECT_EQ(IsoDate(seconds), text) << seconds;
    std::string digits = text;
    // The CDX form is the same moment without punctuation, fourteen digits: 19980601120000 for the
    // first case.
    std::erase_if(digits, [](char c) { return c < '0' || c > '9'; });
    EXPECT_EQ(CdxTimestamp(seconds), digits) << seconds;
  }
}

TEST(WarcWriterTest, EachRecordIsOneGzipMemberWithTheDocumentAsItsBlock) {
  WarcWriter w;
  w.AddWarcinfo(Source(), "data.warc.gz");
  ArchiveRecord page = Page("http://www.example.com/", "<HTML>hello</HTML>");
  page.charset = "iso-8859-1";
  page.last_modified = 880000000;
  page.last_accessed = 890000000;
  page.method = "POST";
  w.AddDocument(page, Source());
  // The length of 10 is given because the body contains a NUL, where a plain literal would end.
  ArchiveRecord picture = Page("http://www.example.com/a.gif", std::string("GIF89a\0\r\n\x80", 10));
  picture.type = "image/gif";
  picture.last_modified = 880000000;
  w.AddDocument(picture, Source());

  const auto records = ReadWarc(w.bytes());
  // One warcinfo record, then a resource and a metadata record for each of the two documents.
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0].headers.at("WARC-Type"), "warcinfo");
  EXPECT_EQ(records[0].headers.at("WARC-Date"), "1998-06-01T12:00:00Z");
  EXPECT_NE(records[0].block.find("software: Surfkeep 5.00\r\n"), std::string::npos);
  EXPECT_NE(records[0].block.find("source: C:\\NETSCAPE\\CACHE\\FAT.DB\r\n"), std::string::npos);
  EXPECT_NE(records[0].block.find("reader: exact\r\n"), std::string::npos);

  const auto& res = records[1];
  EXPECT_EQ(res.version, "WARC/1.1");
  EXPECT_EQ(res.headers.at("WARC-Type"), "resource");
  EXPECT_EQ(res.headers.at("WARC-Target-URI"), "http://www.example.com/");
  EXPECT_EQ(res.headers.at("WARC-Date"), IsoDate(890000000));  // last accessed first
  EXPECT_EQ(res.headers.at("Content-Type"), "text/html; charset=iso-8859-1");
  EXPECT_EQ(res.block, page.body);
  EXPECT_EQ(res.headers.at("WARC-Block-Digest"), WarcDigest(page.body));
  EXPECT_EQ(res.headers.at("WARC-Payload-Digest"), WarcDigest(page.body));
  const auto& meta = records[2];
  EXPECT_EQ(meta.headers.at("WARC-Type"), "metadata");
  // This id ties the method, cache file and dates in the metadata block to their document.
  EXPECT_EQ(meta.headers.at("WARC-Concurrent-To"), res.headers.at("WARC-Record-ID"));
  EXPECT_EQ(meta.headers.at("Content-Type"), "application/warc-fields");
  EXPECT_NE(meta.block.find("method: POST\r\n"), std::string::npos);
  EXPECT_NE(meta.block.find("cache-file: M0000001.HTM\r\n"), std::string::npos);
  EXPECT_NE(meta.block.find("last-modified: 1997-11-20T04:26:40Z\r\n"), std::string::npos);

  EXPECT_EQ(records[3].block, picture.body);
  EXPECT_EQ(records[3].headers.at("WARC-Date"), IsoDate(880000000));  // then last modified
  // The index points at the resource members.
  ASSERT_EQ(w.index().size(), 2u);
  // Offsets and lengths count compressed bytes, so a reader can seek to one member and inflate it
  // alone.
  EXPECT_EQ(w.index()[0].offset, res.offset);
  EXPECT_EQ(w.index()[0].length, res.length);
  EXPECT_EQ(w.index()[1].offset, records[3].offset);
  EXPECT_TRUE(w.index()[0].page);
  EXPECT_FALSE(w.index()[1].page);
  EXPECT_EQ(w.index()[1].mime, "image/gif");

  // Record ids are unique, and the same input gives the same bytes.
  std::set<std::string> ids;
  for (const auto& r : records) ids.insert(r.headers.at("WARC-Record-ID"));
  EXPECT_EQ(ids.size(), records.size());
  WarcWriter again;
  // Equal bytes from a second writer mean that no clock reading or random number may enter a
  // record, its id included.
  again.AddWarcinfo(Source(), "data.warc.gz");
  again.AddDocument(page, Source());
  again.AddDocument(picture, Source());
  EXPECT_EQ(again.bytes(), w.bytes());
}

TEST(WarcWriterTest, BlocksOfEverySizeComeBackWhole) {
  // Empty, small, around the size where members change streams, and large
  // ones that do not compress.
  std::vector<std::string> bodies;
  uint32_t seed = 1;
  for (const size_t size : {0, 1, 3000, 3600, 4095, 4200, 70000, 600000}) {
    std::string body(size, '\0');
    for (char& c : body) {
      // The fixed seed gives the same bodies on each run. The top byte is used because the low
      // bits of such a generator repeat after a short cycle.
      seed = seed * 1103515245 + 12345;
      c = static_cast<char>(seed >> 24);
    }
    bodies.push_back(std::move(body));
  }
  WarcWriter w;
  for (size_t i = 0; i < bodies.size(); ++i) {
    w.AddDocument(Page("http://a/" + std::to_string(i), bodies[i]), Source());
  }
  const auto records = ReadWarc(w.bytes());
  ASSERT_EQ(records.size(), 2 * bodies.size());
  for (size_t i = 0; i < bodies.size(); ++i) {
    // Documents alternate with their metadata, so document i is record 2i and its metadata is
    // record 2i + 1.
    EXPECT_EQ(records[2 * i].block, bodies[i]) << bodies[i].size();
    EXPECT_EQ(records[2 * i].headers.at("WARC-Block-Digest"), WarcDigest(bodies[i]));
    EXPECT_NE(records[2 * i + 1].block.find("file-size: " + std::to_string(bodies[i].size())),
              std::string::npos);
    EXPECT_EQ(w.index()[i].offset, records[2 * i].offset);
    EXPECT_EQ(w.index()[i].length, records[2 * i].length);
  }
}

TEST(WarcWriterTest, HostileAddressesAndTypesNeverBreakTheFraming) {
  // CR, LF, spaces and bytes above 7F in an address are percent-encoded, while an existing %41 and
  // the fragment pass as they are. A type holding CR LF is replaced by application/octet-stream,
  // and a charset holding them is left out.
  struct Case {
    std::string address, type, charset, uri, content_type;
  } cases[] = {
      {"http://a/\r\nWARC-Type: request", "text/html", "", "http://a/%0D%0AWARC-Type:%20request",
       "text/html"},
      {"http://a/b c\"<>{}|\\^`", "text/html\r\nX: y", "",
       "http://a/b%20c%22%3C%3E%7B%7D%7C%5C%5E%60", "application/octet-stream"},
      {"http://a/\xE9t\xE9", "image/gif", "utf-8\r\n", "http://a/%E9t%E9", "image/gif"},
      {"http://a/%41?x=1#f", "text/plain", "us-ascii", "http://a/%41?x=1#f",
       "text/plain; charset=us-ascii"},
      {"", "", "", "", "application/octet-stream"},
  };
  for (const Case& c : cases) {
    WarcWriter w;
    ArchiveRecord r = Page(c.address, "x");
    r.type = c.type;
    r.charset = c.charset;
    r.cache_file = "M\r\n0.HTM";
    w.AddDocument(r, Source());
    const auto records = ReadWarc(w.bytes());
    ASSERT_EQ(records.size(), 2u) << c.address;
    for (const auto& rec : records) {
      // Equal sizes mean that no header name occurs twice; an extra WARC-Type line would replace
      // the real one in the map.
      EXPECT_EQ(rec.header_lines.size(), rec.headers.size()) << c.address;
      EXPECT_EQ(rec.headers.count("X"), 0u);
    }
    EXPECT_EQ(records[0].headers.at("WARC-Type"), "resource") << c.address;
    EXPECT_EQ(records[0].headers.at("WARC-Target-URI"), c.uri);
    EXPECT_EQ(records[0].headers.at("Content-Type"), c.content_type) << c.type;
    EXPECT_NE(records[1].block.find("cache-file: M%0D%0A0.HTM\r\n"), std::string::npos);
    EXPECT_EQ(w.index()[0].url, c.uri);
  }
}

TEST(WarcTextTest, JsonStringsAreUtf8AndEscapedAsJavaScriptDoes) {
  EXPECT_EQ(JsonString("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\n\\u0001\"");
  EXPECT_EQ(JsonString("caf\xC3\xA9"), "\"caf\xC3\xA9\"");  // UTF-8 stays
  // E9 does not form valid UTF-8 here, so bytes are read singly: E9 becomes U+00E9, and 93 and 94
  // become U+201C and U+201D, the curly quotes of Windows-1252.
  EXPECT_EQ(JsonString("caf\xE9 \x93x\x94"),
            "\"caf\xC3\xA9 \xE2\x80\x9Cx\xE2\x80\x9D\"");  // Latin-1
}

}  // namespace
}  // namespace archive
