// The records report: a row for every record a scan met, its fields, its
// cache file's size and SHA-256, and its status with the reason, by both
// readers; letter v's cache.csv and a named report file; a report that cannot
// be written is an error box while the page is still written.
#include "cacheindex/records_report.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "cache_run_world.h"
#include "library_hash_file.h"

namespace {

using navfixture::CacheRecord;
using navfixture::LibraryHashFile;
using ScanWorld = scan_testing::CacheRunWorld;
using Row = std::map<std::string, std::string>;

// The rows of an RFC 4180 text, as maps from the header's column names.
std::vector<Row> ParseCsv(const std::string& text) {
  // Starts with one open row, so lines.back() is valid from the first character, also for an empty
  // text.
  std::vector<std::vector<std::string>> lines(1);
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Inside quotes a doubled quote stands for one, and the extra step of i passes over the
      // second. In "say ""hi""" the pair before hi adds one quote, the pair after it adds another,
      // and the third quote in a row closes the field.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      lines.back().push_back(field);
      // Only CR LF together ends a row. A lone CR or LF outside quotes goes on to the last branch
      // and becomes part of the field, and inside quotes this branch is not reached at all.
      field.clear();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      lines.back().push_back(field);
      field.clear();
      // A new row is opened after every line end, so a text that ends properly leaves one empty
      // row at the back, which is checked and dropped below.
      lines.emplace_back();
      ++i;
    } else {
      field += c;
    }
  }
  EXPECT_TRUE(lines.back().empty() && field.empty()) << "the text ends with CR LF";
  lines.pop_back();
  std::vector<Row> rows;
  // Row 0 holds the column names. For an empty text the drop above leaves no rows at all, so the
  // loop does not run and lines[0] is not touched.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].size(), lines[0].size()) << "row " << i;
    Row row;
    // Both sizes bound the loop, so a short row fails the expectation above without a read past
    // its end. Its missing columns stay out of the map, where at() would throw and operator[]
    // would give an empty text.
    for (std::size_t j = 0; j < lines[0].size() && j < lines[i].size(); ++j)
      row[lines[0][j]] = lines[i][j];
    rows.push_back(row);
  }
  return rows;
}

// The digest comes from OpenSSL and not from the report's code, so the tests compare against an
// independent value. The high half of a byte goes first: 0x4f gives "4f".
std::string Sha256Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest, &n, EVP_sha256(), nullptr), 1);
  std::string hex;
  for (unsigned int i = 0; i < n; ++i) {
    static const char* k = "0123456789abcdef";
    hex += k[digest[i] >> 4];
    hex += k[digest[i] & 15];
  }
  return hex;
}

TEST(RecordsReport, FieldsAndDatesAsTheFileWritesThem) {
  const std::vector<std::pair<std::string, std::string>> fields = {
      {"plain", "plain"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"caf\xe9", "caf\xc3\xa9"},
      {"", ""},
      {std::string("\0a\tb\x1f\x7f", 6),
       "\xe2\x90\x80"
       "a\tb\xe2\x90\x9f\xe2\x90\xa1"},
  };
  // Quotes appear only where a comma, a quote or a line end needs them. The byte E9 comes out as
  // the UTF-8 pair C3 A9, while 00, 1F and 7F become the visible symbols U+2400, U+241F and
  // U+2421; a tab stays a tab.
  for (const auto& [in, out] : fields) EXPECT_EQ(cacheindex::CsvField(in), out) << in;
  // Time 0 counts as no date and gives an empty field, not 1970-01-01.
  EXPECT_EQ(cacheindex::IsoUtc(0), "");
  EXPECT_EQ(cacheindex::IsoUtc(navfixture::UtcTime(1997, 6, 1)), "1997-06-01T12:00:00Z");
  // A leap day two seconds before midnight: a wrong leap year rule or a rounded time would show in
  // the text.
  EXPECT_EQ(cacheindex::IsoUtc(navfixture::UtcTime(2000, 2, 29, 23, 59, 58)),
            "2000-02-29T23:59:58Z");
}

// A cache of every kind of record, stored by the library in format 5: listed
// pages, a picture and an ftp file filtered out, a page without its cache
// file, two records of one cache file, an SSL page, a POST answer, a long
// address, a record that does not parse, and one stored and deleted again.
struct MixedCache {
  std::vector<CacheRecord> records;
  // Keyed by name, so the two records that share M0000005.HTM have one entry here: ten records,
  // one of them without a file, give eight files.
  std::map<std::string, std::string> files;  // cache file name -> bytes

  MixedCache() {
    auto add = [&](const std::string& url, const std::string& name, const std::string& type,
                   bool file = true) -> CacheRecord& {
      CacheRecord r;
      r.format = 5;
      r.url = url;
      r.cache_name = name;
      r.content_type = type;
      // The size is taken before the push, so the lengths run from 100 to 109. They differ from
      // the real file sizes: a.html has length 100 but a file of 7 + 29 + 8 + 37 = 81 bytes, which
      // keeps content_length and file_size from being mixed up unnoticed.
      r.content_length = static_cast<int32_t>(100 + records.size());
      r.expires = navfixture::UtcTime(1999, 12, 31);
      records.push_back(r);
      // A second record with the same name overwrites the bytes of the first, so both rows of
      // M0000005.HTM are later compared with the bytes of the second.
      if (file) files[name] = "<title>" + url + "</title>" + std::string(records.size() * 37, 'x');
      // The reference is good only until the next push_back, which may move the records. The calls
      // below therefore set their extra field in the same statement.
      return records.back();
    };
    add("http://www.example.com/a.html", "M0000001.HTM", "text/html").charset = "iso-8859-1";
    add("http://www.example.com/b.gif", "M0000002.GIF", "image/gif");
    add("ftp://ftp.example.com/pub/r.txt", "M0000003.TXT", "text/plain");
    add("http://www.example.com/gone.html", "M0000004.HTM", "text/html", false);
    add("http://www.example.com/c.html", "M0000005.HTM", "text/html");
    add("http://www.example.com/c.html?more", "M0000005.HTM", "text/html");
    add("https://bank.example.com/acct", "M0000006.HTM", "text/html").ssl = true;
    add("http://www.example.com/cgi-bin/post", "M0000007.HTM", "text/html").method =
        navfixture::kPost;
    add("http://www.example.com/q?" + std::string(300, 'z'), "M0000008.HTM", "text/html")
        .content_encoding = "x-gzip";
    add("mailto:someone@example.com", "M0000009.HTM", "text/html");
  }

  void Write(const std::filesystem::path& fat_db) {
    std::filesystem::remove(fat_db);
    LibraryHashFile db(fat_db);
    for (const CacheRecord& r : records) db.Store(r);
    // The copy gets its own URL and so its own key: it is stored beside the first record and does
    // not replace it. It is kept out of the records member, so the tests have to count it
    // separately.
    CacheRecord broken = records[0];
    broken.url = "http://www.example.com/broken.html";
    std::string data = navfixture::EncodeData(broken);
    data[29] = data[30] = static_cast<char>(0x7F);  // a name length past the record's end
    db.Put(navfixture::EncodeKey(broken), data);
    CacheRecord deleted = records[0];
    deleted.url = "http://www.example.com/deleted.html";
    db.Store(deleted);
    // A failed ASSERT leaves only this function, not the test that called it; the cache files
    // below would then not be written.
    ASSERT_TRUE(db.Remove(deleted));
    // The count covers the ten regular records, without the broken one. This entry must not turn
    // into a row of the report.
    db.StoreCacheInfo(5000, static_cast<int32_t>(records.size()));
    // Two folders up from FAT.DB is the Navigator folder, from which the cache file's path is
    // formed.
    for (const auto& [name, bytes] : files)
      std::ofstream(navfixture::CacheFilePath(fat_db.parent_path().parent_path(), name)) << bytes;
  }
};

TEST(RecordsReport, EveryRecordOfTheExactReadingWithItsStatus) {
  if (!LibraryHashFile::Available()) GTEST_SKIP() << "libdb1-compat is not installed";
  MixedCache cache;
  ScanWorld s;
  // The lambda holds the cache by reference, so the cache is declared before the world that calls
  // it and outlives it.
  s.make_fat_db = [&](const std::filesystem::path& fat_db) { cache.Write(fat_db); };
  const std::filesystem::path report = s.w.Host("C:\\OUT") / "records.csv";
  std::filesystem::create_directories(report.parent_path());
  s.report_file = report.string();
  s.Build("hfgtasnbev");
  // The six are a.html, r.txt, one of the two c.html records, the bank page, the POST answer and
  // the long address.
  EXPECT_EQ(s.count, 6);
  EXPECT_TRUE(s.w.ui.boxes.empty());
  // Letter v's cache.csv beside CACHE.HTM holds the same.
  const std::string text = s.w.ReadFile("C:\\SURFKEEP\\cache.csv");
  // Read as binary so that the CR LF ends are compared as written. Since both texts must be equal,
  // parsing one of them below covers the two files.
  std::ifstream in(report, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
  EXPECT_TRUE(text.starts_with(
      "address,type,cache_file,format,method,secure,last_modified,last_accessed,expires,"
      "content_length,file_size,sha256,charset,encoding,reader,status,reason\r\n"));

  std::vector<Row> rows = ParseCsv(text);
  // An ASSERT, as the checks below make sense only with the full set of rows.
  ASSERT_EQ(rows.size(), cache.records.size() + 1);  // the broken one too, not the deleted one
  std::map<std::string, Row> by_address;
  // Row numbers count from 1 and leave out the header, as the reason of a duplicate does.
  std::map<std::string, int> row_of;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]["reader"], "exact");
    EXPECT_EQ(rows[i]["format"], "5");
    by_address[rows[i]["address"]] = rows[i];
    row_of[rows[i]["address"]] = static_cast<int>(i + 1);
  }
  struct Want {
    std::string address, status, reason;
  };
  const std::vector<Want> wants = {
      {"http://www.example.com/a.html", "listed", ""},
      {"http://www.example.com/b.gif", "filtered", "type image/gif without letter p"},
      {"ftp://ftp.example.com/pub/r.txt", "listed", ""},
      {"http://www.example.com/gone.html", "no-file", "the cache file is missing"},
      {"https://bank.example.com/acct", "listed", ""},
      {"http://www.example.com/cgi-bin/post", "listed", ""},
      {"http://www.example.com/q?" + std::string(300, 'z'), "listed",
       "address over 150 characters, written straight into the page"},
      {"mailto:someone@example.com", "filtered", "address without ://"},
      {"http://www.example.com/broken.html", "unreadable",
       "the cache file name runs past the record"},
  };
  for (const Want& w : wants) {
    SCOPED_TRACE(w.address.substr(0, 50));
    // Checked first because operator[] would quietly add an empty row for an address that the
    // report lacks.
    ASSERT_EQ(by_address.count(w.address), 1u);
    EXPECT_EQ(by_address[w.address]["status"], w.status);
    EXPECT_EQ(by_address[w.address]["reason"], w.reason);
  }
  // Of the two records of one cache file, the later one is the duplicate.
  const std::string c = "http://www.example.com/c.html", c2 = c + "?more";
  // The order in which the database gives its records is not fixed by the order of storing, so the
  // test takes it from the report. If c.html is row 4 and c.html?more row 7, row 7 must be the
  // duplicate and name row 4.
  const bool c_first = row_of[c] < row_of[c2];
  const Row& dup = by_address[c_first ? c2 : c];
  EXPECT_EQ(dup.at("status"), "duplicate");
  EXPECT_TRUE(dup.at("reason").starts_with("same cache file as row " +
                                           std::to_string(row_of[c_first ? c : c2])))
      << dup.at("reason");
  EXPECT_EQ(by_address[c_first ? c : c2]["status"], "listed");

  // The record's own fields, and the cache file's size and digest.
  for (const CacheRecord& r : cache.records) {
    SCOPED_TRACE(r.url.substr(0, 50));
    const Row& row = by_address[r.url];
    EXPECT_EQ(row.at("type"), r.content_type);
    EXPECT_EQ(row.at("cache_file"), r.cache_name);
    EXPECT_EQ(row.at("method"), r.method == navfixture::kPost ? "POST" : "GET");
    EXPECT_EQ(row.at("secure"), r.ssl ? "yes" : "no");
    // The fixture sets no modification time, so this is the default date of CacheRecord.
    EXPECT_EQ(row.at("last_modified"), "1998-06-01T12:00:00Z");
    EXPECT_EQ(row.at("expires"), "1999-12-31T12:00:00Z");
    EXPECT_EQ(row.at("content_length"), std::to_string(r.content_length));
    EXPECT_EQ(row.at("charset"), r.charset);
    EXPECT_EQ(row.at("encoding"), r.content_encoding);
    auto file = cache.files.find(r.cache_name);
    // A missing file leaves size and digest empty; a size of 0 would wrongly say that an empty
    // file is there.
    if (file == cache.files.end()) {
      EXPECT_EQ(row.at("file_size"), "");
      EXPECT_EQ(row.at("sha256"), "");
    } else {
      EXPECT_EQ(row.at("file_size"), std::to_string(file->second.size()));
      EXPECT_EQ(row.at("sha256"), Sha256Hex(file->second));
    }
  }
  // The address is still reported although the name cannot be read, and the name and the method
  // stay empty instead of showing bytes from a wrong place.
  const Row& broken = by_address["http://www.example.com/broken.html"];
  EXPECT_EQ(broken.at("cache_file"), "");
  EXPECT_EQ(broken.at("method"), "");
  // The parts add up to the rows: 6 + 2 + 1 + 1 + 1 = 11, that is ten regular records and the
  // broken one.
  EXPECT_EQ(s.run->Report.Summary,
            "records: 11 read, 6 listed, 2 filtered, 1 without a cache file, 1 duplicates, "
            "1 unreadable");
}

TEST(RecordsReport, TheBytePatternsRowsLeaveTheRecordFieldsEmpty) {
  ScanWorld s;
  s.Add("http://www.example.com/a.html", "M0000001.HTM");
  s.Add("http://www.example.com/b.gif", "M0000002.GIF", "image/gif");
  s.Add("gopher://gopher.example.com/1", "M0000003.", "text/plain");
  s.Add("http://www.example.com/gone.html", "M0000004.HTM", "text/html", "", true);
  // Letters p and g are left out, so the picture and the gopher page are both filtered, for
  // different reasons.
  s.Build("hftasnbv");
  EXPECT_EQ(s.count, 1);
  std::vector<Row> rows = ParseCsv(s.w.ReadFile("C:\\SURFKEEP\\cache.csv"));
  ASSERT_EQ(rows.size(), 4u);
  const std::vector<std::pair<std::string, std::string>> wants = {
      {"listed", ""},
      {"filtered", "type image/gif without letter p"},
      {"filtered", "protocol gopher without letter g"},
      {"no-file", "the cache file is missing"},
  };
  // Rows are compared by position here: the byte pattern goes through the file from front to back,
  // so they must come in the order in which the records were added.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i]["address"], s.profile.records[i].url);
    EXPECT_EQ(rows[i]["reader"], "pattern");
    EXPECT_EQ(rows[i]["status"], wants[i].first);
    EXPECT_EQ(rows[i]["reason"], wants[i].second);
    // The pattern yields just a name, a type and an address, so these columns must be empty and
    // not hold a guess such as GET or 0.
    for (const char* empty : {"format", "method", "secure", "last_modified", "content_length"})
      EXPECT_EQ(rows[i][empty], "") << empty;
  }
  // The digest is that of the content the fixture gives a cache file when the call names none.
  EXPECT_EQ(rows[0]["sha256"], Sha256Hex("<TITLE>Page</TITLE>"));
  EXPECT_EQ(rows[3]["sha256"], "");
}

TEST(RecordsReport, AReportThatCannotBeWrittenIsAnErrorBoxAndThePageIsWritten) {
  // Two worlds with the same records, where the first shows what the page must look like when no
  // report is asked for.
  ScanWorld plain, failing;
  for (ScanWorld* s : {&plain, &failing}) {
    s->Add("http://www.example.com/a.html", "M0000001.HTM");
    s->Add("http://www.example.com/b.html", "M0000002.HTM");
  }
  plain.Build("hfgtasnb");
  // The folder is left out on purpose, so opening the report file fails.
  failing.report_file = (failing.w.Host("C:\\") / "no-such-folder" / "r.csv").string();
  failing.Build("hfgtasnb");
  EXPECT_EQ(failing.count, 2);
  EXPECT_EQ(failing.Page(), plain.Page());
  ASSERT_EQ(failing.w.ui.boxes.size(), 1u);
  EXPECT_NE(failing.w.ui.boxes[0].text.find("Unable to write records report"), std::string::npos);
  // Both the box and the error count are checked, so the failure must be reported exactly once.
  EXPECT_EQ(failing.app.ErrorReports, 1);
  EXPECT_EQ(failing.run->Report.Summary, "");
  // The failed write must not create the folder on its way.
  EXPECT_FALSE(std::filesystem::exists(failing.w.Host("C:\\") / "no-such-folder"));
  // Without letter v or a named file nothing but the page is written.
  EXPECT_FALSE(plain.w.Exists("C:\\SURFKEEP\\cache.csv"));
  EXPECT_TRUE(plain.w.ui.boxes.empty());
}

}  // namespace
