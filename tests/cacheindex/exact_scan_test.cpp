// The scan with run letter E on cache index files that the database library
// wrote over several browsing sessions, as Navigator's own did: every live
// record whose cache file exists is listed once, no record that was deleted
// or replaced comes back, and a file that is no valid hash file is scanned by
// the byte pattern after an information box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "cache_run_world.h"
#include "cacheindex/cache_scanner.h"
#include "library_hash_file.h"

namespace {

using navfixture::CacheRecord;
using navfixture::LibraryHashFile;
using ScanWorld = scan_testing::CacheRunWorld;

#define SKIP_WITHOUT_LIBRARY() \
  if (!LibraryHashFile::Available()) GTEST_SKIP() << "libdb1-compat is not installed"

// The HREFs of the page's list, in page order.
std::vector<std::string> Links(const std::string& page) {
  std::vector<std::string> out;
  std::regex item("\r\n<LI><A HREF=\"([^\"]*)\"");
  for (std::sregex_iterator it(page.begin(), page.end(), item), end; it != end; ++it)
    out.push_back((*it)[1].str());
  return out;
}

// What a scan found: the table's addresses and those written straight into
// the page (the long ones).
std::multiset<std::string> Listed(const ScanWorld& s) {
  const std::vector<std::string> links = Links(s.Page());
  std::multiset<std::string> out(links.begin(), links.end());
  for (int i = 1; i <= s.table.Count(); ++i) out.insert(s.table[i].address.str());
  return out;
}

// Three sessions of a browser on its cache: documents stored (long query
// addresses, SSL pages, POST answers, pictures, ftp and gopher among them),
// replaced by newer copies under new cache file names, and deleted. The
// cache files of deleted and replaced records stay on disk, so that a record
// read from a stale copy would be listed; three live records lost their
// files.
struct BrowsingHistory {
  std::map<std::string, CacheRecord> live;  // by address
  std::vector<CacheRecord> gone;            // deleted or replaced
  std::set<std::string> missing_files;
  int serial = 0;

  CacheRecord Document(const std::string& url, const std::string& type = "text/html") {
    CacheRecord r;
    r.url = url;
    r.cache_name = navfixture::CacheNameFor(static_cast<unsigned>(++serial), url);
    r.content_type = type;
    r.content_length = 1000 + serial;
    return r;
  }

  void Sessions(const std::filesystem::path& fat_db) {
    std::filesystem::remove(fat_db);
    auto store = [&](LibraryHashFile& db, CacheRecord r) {
      db.Store(r);
      auto old = live.find(r.url);
      if (old != live.end()) gone.push_back(old->second);
      live[r.url] = r;
    };
    auto remove = [&](LibraryHashFile& db, const std::string& url) {
      ASSERT_TRUE(db.Remove(live.at(url)));
      gone.push_back(live.at(url));
      live.erase(url);
    };
    {
      LibraryHashFile db(fat_db);
      for (int i = 0; i < 30; ++i)
        store(db, Document("http://www" + std::to_string(i % 4) + ".example.org/p" +
                           std::to_string(i) + ".html"));
      store(db, Document("http://search.example.org/find?q=" + std::string(140, 'a') + "&n=1"));
      store(db, Document("http://search.example.org/find?q=" + std::string(900, 'b')));
      store(db, Document("http://maps.example.org/tile?" + std::string(3000, 'c')));
      for (int i = 0; i < 3; ++i) {
        CacheRecord ssl = Document("https://bank.example.org/acct" + std::to_string(i));
        ssl.ssl = true;
        store(db, ssl);
        CacheRecord post = Document("http://forms.example.org/cgi-bin/post" + std::to_string(i));
        post.method = navfixture::kPost;
        store(db, post);
      }
      store(db, Document("http://www0.example.org/logo.gif", "image/gif"));
      store(db, Document("ftp://ftp.example.org/pub/README", "text/plain"));
      store(db, Document("gopher://gopher.example.org/1", "text/plain"));
      db.StoreCacheInfo(50000, static_cast<int32_t>(live.size()));
    }
    {
      LibraryHashFile db(fat_db);
      for (int i = 0; i < 30; i += 3)
        remove(db, "http://www" + std::to_string(i % 4) + ".example.org/p" + std::to_string(i) +
                       ".html");
      remove(db, "https://bank.example.org/acct1");
      // Newer copies of pages seen again, under new cache file names.
      for (int i = 1; i < 30; i += 5)
        store(db, Document("http://www" + std::to_string(i % 4) + ".example.org/p" +
                           std::to_string(i) + ".html"));
      store(db, Document("http://maps.example.org/tile?" + std::string(3000, 'c')));
      for (int i = 30; i < 60; ++i)
        store(db, Document("http://www" + std::to_string(i % 5) + ".example.net/q" +
                           std::to_string(i) + ".html"));
      db.StoreCacheInfo(70000, static_cast<int32_t>(live.size()));
    }
    {
      LibraryHashFile db(fat_db);
      remove(db, "http://forms.example.org/cgi-bin/post0");
      remove(db, "http://search.example.org/find?q=" + std::string(900, 'b'));
      for (int i = 30; i < 60; i += 7)
        store(db, Document("http://www" + std::to_string(i % 5) + ".example.net/q" +
                           std::to_string(i) + ".html"));
      db.StoreCacheInfo(80000, static_cast<int32_t>(live.size()));
    }
    // Every cache file was written; three live ones are lost since.
    for (const auto& [url, r] : live)
      if (missing_files.size() < 3 && url.find("q4") != std::string::npos)
        missing_files.insert(r.cache_name);
    std::vector<CacheRecord> all = gone;
    for (const auto& [url, r] : live) all.push_back(r);
    for (const CacheRecord& r : all)
      if (!missing_files.count(r.cache_name))
        std::ofstream(navfixture::CacheFilePath(fat_db.parent_path().parent_path(), r.cache_name))
            << "<TITLE>" << r.url.substr(0, 40) << "</TITLE>";
  }

  // The addresses the exact reading must list: live, with a cache file.
  std::multiset<std::string> Expected() const {
    std::multiset<std::string> out;
    for (const auto& [url, r] : live)
      if (!missing_files.count(r.cache_name)) out.insert(url);
    return out;
  }
};

TEST(ExactIndex, EveryLiveRecordOfSeveralSessionsOnceAndNoStaleOne) {
  SKIP_WITHOUT_LIBRARY();
  BrowsingHistory history;
  ScanWorld exact;
  exact.make_fat_db = [&](const std::filesystem::path& fat_db) { history.Sessions(fat_db); };
  exact.Scan("hfgpue");
  ASSERT_EQ(history.missing_files.size(), 3u);
  std::multiset<std::string> listed = Listed(exact);
  const std::multiset<std::string> expected = history.Expected();
  for (const std::string& url : listed)
    EXPECT_EQ(listed.count(url), expected.count(url)) << "listed: " << url.substr(0, 60);
  for (const std::string& url : expected)
    EXPECT_EQ(listed.count(url), 1u) << "expected: " << url.substr(0, 60);
  EXPECT_EQ(exact.count, static_cast<int>(history.Expected().size()));
  EXPECT_TRUE(exact.w.ui.boxes.empty());

  // The table keeps the file's order; the library's own sequential read
  // lists the same order.
  std::vector<std::string> table_order;
  for (int i = 1; i <= exact.table.Count(); ++i)
    table_order.push_back(exact.table[i].address.str());
  LibraryHashFile db(exact.w.Host(std::string(scan_testing::kNavDir) + "CACHE\\FAT.DB"));
  std::vector<std::string> library_order;
  for (const auto& [key, data] : db.Pairs()) {
    for (const auto& [url, r] : history.live)
      if (navfixture::EncodeKey(r) == key && url.size() <= 150 &&
          !history.missing_files.count(r.cache_name))
        library_order.push_back(url);
  }
  EXPECT_EQ(table_order, library_order);

  // A save run takes the same entries into its table; the long addresses
  // count but are not kept, as in the byte scan.
  ScanWorld saving;
  BrowsingHistory again;
  saving.make_fat_db = [&](const std::filesystem::path& fat_db) { again.Sessions(fat_db); };
  saving.Scan("hfgpuel");
  std::multiset<std::string> kept;
  for (const std::string& url : expected)
    if (url.size() <= 150) kept.insert(url);
  EXPECT_EQ(Listed(saving), kept);
  EXPECT_EQ(saving.count, exact.count);

  // The byte pattern, on the same file, finds fewer of them: not the long
  // addresses, the SSL pages or the POST answers.
  ScanWorld bytes;
  BrowsingHistory same;
  bytes.make_fat_db = [&](const std::filesystem::path& fat_db) { same.Sessions(fat_db); };
  bytes.Scan("hfgpu");
  const std::multiset<std::string> found = Listed(bytes);
  EXPECT_LT(bytes.count, exact.count);
  for (const std::string& missed : std::vector<std::string>{
           "https://bank.example.org/acct0", "http://forms.example.org/cgi-bin/post1",
           "http://maps.example.org/tile?" + std::string(3000, 'c')})
    EXPECT_EQ(found.count(missed), 0u) << missed;
}

// The list items of a page, each from "<LI>" to its "</A>".
std::multiset<std::string> Items(const std::string& page) {
  std::multiset<std::string> out;
  for (std::size_t at = page.find("<LI>"); at != std::string::npos; at = page.find("<LI>", at + 1))
    out.insert(page.substr(at, page.find("</A>", at) - at));
  return out;
}

// A cache of one format as the library wrote it: 300 documents (30 of them
// replaced by newer copies under new cache file names), 12 long query
// addresses, 8 SSL pages, 6 POST answers, and 6 documents stored and deleted
// again. Every cache file is on disk, those of replaced and deleted records
// too.
struct FormatCache {
  explicit FormatCache(int f) : format(f) {}
  int format;
  std::map<std::string, CacheRecord> live;
  int serial = 0;

  CacheRecord Document(const std::string& url) {
    CacheRecord r;
    r.url = url;
    r.format = format;
    r.cache_name = navfixture::CacheNameFor(static_cast<unsigned>(++serial), url);
    r.content_length = 2000 + serial;
    return r;
  }

  void Write(const std::filesystem::path& fat_db) {
    std::filesystem::remove(fat_db);
    std::vector<CacheRecord> files;
    {
      LibraryHashFile db(fat_db);
      auto store = [&](const CacheRecord& r) {
        db.Store(r);
        live[r.url] = r;
        files.push_back(r);
      };
      for (int i = 0; i < 300; ++i)
        store(Document("http://www" + std::to_string(i % 7) + ".example.com/d" + std::to_string(i) +
                       ".html"));
      for (int i = 0; i < 12; ++i)
        store(Document("http://search.example.com/q?" + std::string(140 + 40 * i, 'a' + i)));
      for (int i = 0; i < 8; ++i) {
        CacheRecord r = Document("https://shop.example.com/basket" + std::to_string(i));
        r.ssl = true;
        store(r);
      }
      for (int i = 0; i < 6; ++i) {
        CacheRecord r = Document("http://forms.example.com/cgi-bin/order" + std::to_string(i));
        r.method = navfixture::kPost;
        store(r);
      }
      for (int i = 0; i < 6; ++i) {
        const CacheRecord r = Document("http://gone.example.com/p" + std::to_string(i) + ".html");
        db.Store(r);
        files.push_back(r);
      }
      db.StoreCacheInfo(900000, static_cast<int32_t>(live.size()));
    }
    {
      LibraryHashFile db(fat_db);
      for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(db.Remove(Document("http://gone.example.com/p" + std::to_string(i) + ".html")));
      for (int i = 0; i < 300; i += 10) {
        const CacheRecord r = Document("http://www" + std::to_string(i % 7) + ".example.com/d" +
                                       std::to_string(i) + ".html");
        db.Store(r);
        live[r.url] = r;
        files.push_back(r);
      }
    }
    for (const CacheRecord& r : files)
      std::ofstream(navfixture::CacheFilePath(fat_db.parent_path().parent_path(), r.cache_name))
          << "<TITLE>" << r.url.substr(0, 40) << "</TITLE>";
  }
};

TEST(ExactIndex, FormatsThreeFourAndFiveListEveryLiveRecordOnce) {
  SKIP_WITHOUT_LIBRARY();
  for (int format : {3, 4, 5}) {
    SCOPED_TRACE("format " + std::to_string(format));
    FormatCache cache(format);
    ScanWorld exact, bytes;
    exact.make_fat_db = [&](const std::filesystem::path& fat_db) { cache.Write(fat_db); };
    bytes.make_fat_db = exact.make_fat_db;
    std::FILE* trace = std::tmpfile();
    ASSERT_NE(trace, nullptr);
    exact.app.trace.SetOutput(trace);
    exact.Build("hfgtasnbev!");
    bytes.Build("hfgtasnb");
    ASSERT_EQ(cache.live.size(), 326u);
    std::string traced(1 << 16, '\0');
    std::rewind(trace);
    traced.resize(std::fread(traced.data(), 1, traced.size(), trace));
    std::fclose(trace);
    EXPECT_NE(traced.find("exact index: format " + std::to_string(format) + ": 326\r\n"),
              std::string::npos)
        << traced.substr(0, 200);
    std::multiset<std::string> expected;
    for (const auto& [url, r] : cache.live) expected.insert(url);
    EXPECT_EQ(Listed(exact), expected);
    EXPECT_EQ(exact.count, 326);
    // The records report has one row per live record, each listed: none for
    // the deleted or replaced ones.
    const std::string report = exact.w.ReadFile("C:\\SURFKEEP\\cache.csv");
    std::size_t rows = 0, listed = 0;
    for (std::size_t at = report.find("\r\n"); at != std::string::npos;
         at = report.find("\r\n", at + 2))
      ++rows;
    for (std::size_t at = report.find(",exact,listed,"); at != std::string::npos;
         at = report.find(",exact,listed,", at + 1))
      ++listed;
    EXPECT_EQ(rows, 327u);
    EXPECT_EQ(listed, 326u);
    EXPECT_EQ(exact.run->Report.Summary,
              "records: 326 read, 326 listed, 0 filtered, 0 without a cache file, 0 duplicates, "
              "0 unreadable");
    EXPECT_TRUE(exact.w.ui.boxes.empty());
    // The byte pattern misses the SSL pages, the POST answers and the
    // longest addresses (and finds stale copies of deleted and replaced
    // records); the live records both find stand in both pages alike.
    EXPECT_LT(bytes.count, exact.count);
    const std::multiset<std::string> found = Listed(bytes);
    for (const auto& [url, r] : cache.live) {
      if (r.ssl || r.method == navfixture::kPost) {
        EXPECT_EQ(found.count(url), 0u) << url;
      }
    }
    const std::multiset<std::string> exact_items = Items(exact.Page());
    int shared = 0;
    for (const std::string& item : Items(bytes.Page())) {
      const std::size_t href = item.find("HREF=\"") + 6;
      if (!cache.live.count(item.substr(href, item.find('"', href) - href))) continue;
      ++shared;
      EXPECT_EQ(exact_items.count(item), 1u) << item.substr(0, 80);
    }
    EXPECT_GT(shared, 0);
  }
}

TEST(ExactIndex, RecordsBothReadersFindGiveTheSamePageInEveryFormat) {
  SKIP_WITHOUT_LIBRARY();
  for (int format : {3, 4, 5}) {
    SCOPED_TRACE("format " + std::to_string(format));
    auto world = [&](ScanWorld& s) {
      s.make_fat_db = [format](const std::filesystem::path& fat_db) {
        std::filesystem::remove(fat_db);
        LibraryHashFile db(fat_db);
        for (int i = 0; i < 40; ++i) {
          CacheRecord r;
          r.format = format;
          r.url = "http://site" + std::to_string(i % 3) + ".example.com/page" + std::to_string(i) +
                  (i % 5 == 0 ? ".gif" : ".html");
          r.content_type = i % 5 == 0 ? "image/gif" : "text/html";
          r.cache_name = navfixture::CacheNameFor(static_cast<unsigned>(i + 1), r.url);
          r.charset = i % 2 ? "iso-8859-1" : "";
          db.Store(r);
          if (i != 7)
            std::ofstream(
                navfixture::CacheFilePath(fat_db.parent_path().parent_path(), r.cache_name))
                << "<title>page " << i << "</title>";
        }
        db.StoreCacheInfo(1000, 40);
      };
    };
    for (const char* letters : {"hfgtasnb", "hfgtawnbp"}) {
      SCOPED_TRACE(letters);
      ScanWorld exact, bytes;
      world(exact);
      world(bytes);
      exact.Build(std::string(letters) + "e");
      bytes.Build(letters);
      EXPECT_GT(bytes.count, 0);
      EXPECT_EQ(exact.count, bytes.count);
      EXPECT_EQ(exact.Page(), bytes.Page());
    }
  }
}

TEST(ExactIndex, AFileThatIsNoHashFileIsScannedByTheBytePatternAfterABox) {
  std::vector<std::pair<const char*, std::function<void(const std::filesystem::path&)>>> files = {
      {"records on pages without buckets", nullptr},
      {"a hash file cut inside a page",
       [](const std::filesystem::path& fat_db) {
         std::filesystem::resize_file(fat_db, std::filesystem::file_size(fat_db) - 1000);
       }},
  };
  if (LibraryHashFile::Available()) {
    // A sound hash file holding a record of a format this reading does not know.
    files.push_back({"a record of another format", [](const std::filesystem::path& fat_db) {
                       LibraryHashFile db(fat_db);
                       CacheRecord r;
                       r.url = "http://www.example.org/c.html";
                       r.cache_name = "M0000004.HTM";
                       std::string data = navfixture::EncodeData(r);
                       data[4] = 6;  // format version 6
                       db.Put(navfixture::EncodeKey(r), data);
                     }});
  }
  for (const auto& [what, damage] : files) {
    SCOPED_TRACE(what);
    auto world = [&, damage = damage](ScanWorld& s) {
      s.Add("http://www.example.org/a.html", "M0000001.HTM");
      s.Add("http://www.example.org/b.html", "M0000002.HTM");
      s.Add("http://www.example.org/long?" + std::string(200, 'x'), "M0000003.HTM");
      s.profile.fat_options.hash_file = damage != nullptr;
      s.make_fat_db = damage;
    };
    ScanWorld plain, exact;
    world(plain);
    world(exact);
    plain.Scan("hfgtasnb");
    exact.Scan("hfgtasnbe");
    EXPECT_EQ(exact.count, 2);
    EXPECT_EQ(exact.Page(), plain.Page());
    ASSERT_EQ(exact.w.ui.boxes.size(), 1u);
    EXPECT_EQ(exact.w.ui.boxes[0].text, cacheindex::kExactIndexFallbackText);
  }
}

// A real site's addresses (the third-party corpus beside the project, when it
// is there), stored by the library as a browser stores what it fetched: the
// byte pattern and the exact reading list the same documents.
TEST(ExactIndex, ARealSitesCacheGivesTheSameListBothWays) {
  SKIP_WITHOUT_LIBRARY();
  const char* source = std::getenv("SURFKEEP_SOURCE_DIR");
  const std::filesystem::path site = std::filesystem::path(source ? source : "") / ".." / "shared" /
                                     "corpus" / "sites" / "w3c-libwww";
  if (!source || !std::filesystem::exists(site / "urls.tsv")) GTEST_SKIP() << "no corpus";
  std::vector<CacheRecord> records;
  std::ifstream urls(site / "urls.tsv");
  for (std::string line; std::getline(urls, line);) {
    const std::size_t tab = line.find('\t'), tab2 = line.find('\t', tab + 1);
    CacheRecord r;
    r.url = line.substr(0, tab);
    r.content_type = line.substr(tab + 1, tab2 - tab - 1);
    r.cache_name = navfixture::CacheNameFor(static_cast<unsigned>(records.size() + 1), r.url);
    r.content_length =
        static_cast<int32_t>(std::filesystem::file_size(site / line.substr(tab2 + 1)));
    records.push_back(r);
  }
  ASSERT_GT(records.size(), 100u);
  auto world = [&](ScanWorld& s) {
    s.make_fat_db = [&](const std::filesystem::path& fat_db) {
      std::filesystem::remove(fat_db);
      LibraryHashFile db(fat_db);
      for (const CacheRecord& r : records) db.Store(r);
      db.StoreCacheInfo(0, static_cast<int32_t>(records.size()));
      for (const CacheRecord& r : records)
        std::ofstream(navfixture::CacheFilePath(fat_db.parent_path().parent_path(), r.cache_name))
            << "<TITLE>" << r.url << "</TITLE>";
    };
  };
  ScanWorld bytes, exact;
  world(bytes);
  world(exact);
  bytes.Scan("hfgpu");
  exact.Scan("hfgpue");
  EXPECT_EQ(exact.count, static_cast<int>(records.size()));
  EXPECT_EQ(Listed(exact), Listed(bytes));
}

}  // namespace
