#include "archive/export_cache.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <thread>

#include "archive/digest.h"
#include "cacheindex/scan_command.h"
#include "support/host_limits.h"
#include "support/navigator_world.h"
#include "warc_reading.h"
#include "win/files/whole_file.h"

namespace archive {
namespace {

namespace fs = std::filesystem;
using archive_test::ReadWarc;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The files of a zip, by name.
std::map<std::string, std::string> Unzip(const fs::path& p, std::map<std::string, int>* methods) {
  std::map<std::string, std::string> files;
  int error = 0;
  zip_t* z = zip_open(p.c_str(), ZIP_RDONLY, &error);
  if (z == nullptr) return files;
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
    std::string bytes(st.size, '\0');
    zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
    zip_fread(f, bytes.data(), st.size);
    zip_fclose(f);
    files[st.name] = bytes;
    if (methods != nullptr) (*methods)[st.name] = st.comp_method;
  }
  zip_close(z);
  return files;
}

class ExportTest : public ::testing::Test {
 protected:
  nav_world::NavigatorWorld w;
  fs::path out_dir = w.prefix() / "out";

  void SetUp() override { fs::create_directories(out_dir); }

  navfixture::Profile Mixed() {
    navfixture::Profile p;
    p.fat_options.hash_file = true;  // readable by both readers
    auto add = [&](std::string url, std::string type, std::string body) {
      navfixture::CacheRecord r;
      r.url = std::move(url);
      r.content_type = std::move(type);
      r.cache_name = navfixture::CacheNameFor(static_cast<unsigned>(p.records.size() + 1), r.url);
      p.records.push_back(r);
      if (!body.empty()) p.cache_files.push_back({r.cache_name, std::move(body)});
    };
    add("http://www.example.com/", "text/html",
        navfixture::HtmlPage("Home &amp; caf&#233;", "<IMG SRC=a.gif>"));
    add("http://www.example.com/a.gif", "image/gif", std::string("GIF89a\0\x01", 8));
    add("ftp://ftp.example.com/pub/readme.txt", "text/plain", "read me");
    add("http://www.example.com/gone.html", "text/html", "");  // no cache file
    return p;
  }

  ArchiveResult Export(const std::string& name, bool listed = false, bool exact = false,
                       const std::string& letters = "hgtasnb") {
    ArchiveRequest request;
    request.out = (out_dir / name).string();
    request.listed = listed;
    request.exact = exact;
    return ExportCache(w.app, w.app.settings, w.app.cmdline, letters, request);
  }
};

TEST_F(ExportTest, EveryRecordWithItsCacheFileBecomesAResourceRecord) {
  navfixture::Profile p = Mixed();
  w.WriteNavigator(p);
  for (const bool exact : {false, true}) {
    const ArchiveResult r = Export("all.warc.gz", false, exact);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.archived, 3);
    EXPECT_EQ(r.without_file, 1);
    const auto records = ReadWarc(Slurp(out_dir / "all.warc.gz"));
    ASSERT_EQ(records.size(), 7u);
    EXPECT_NE(records[0].block.find(exact ? "reader: exact" : "reader: pattern"),
              std::string::npos);
    EXPECT_EQ(records[0].block.find("cache-formats: format 3: 4\r\n") != std::string::npos, exact)
        << records[0].block;
    std::map<std::string, std::string> blocks;
    for (int i = 0; i < 3; ++i) {
      const auto& res = records[1 + 2 * i];
      EXPECT_EQ(res.headers.at("WARC-Type"), "resource");
      blocks[res.headers.at("WARC-Target-URI")] = res.block;
      // The date of FAT.DB, as the records read here carry none.
      EXPECT_EQ(res.headers.at("WARC-Date"), "1998-06-01T12:00:00Z");
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(blocks[p.records[i].url], p.cache_files[i].bytes);
  }
  EXPECT_EQ(w.ui.boxes.size(), 0u);
  EXPECT_EQ(w.Names("C:\\NETSCAPE\\CACHE").size(), p.cache_files.size() + 1);
}

TEST_F(ExportTest, ListedTakesOnlyWhatTheCacheIndexPageLists) {
  w.WriteNavigator(Mixed());
  // Letters h, no f, no p: the FTP text and the picture are left out.
  ArchiveResult r = Export("listed.warc.gz", true);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.archived, 1);
  EXPECT_EQ(r.without_file, 1);
  auto records = ReadWarc(Slurp(out_dir / "listed.warc.gz"));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].headers.at("WARC-Target-URI"), "http://www.example.com/");
  // With letters p and f they come in.
  r = Export("listed2.warc.gz", true, false, "hfptasnb");
  EXPECT_EQ(r.archived, 3);
}

// --listed decides by the scan's own rules, also where several records name
// one cache file: the archive holds one record per link of CACHE.HTM, as many
// as the records report lists.
TEST_F(ExportTest, ListedHoldsWhatCacheHtmLinksForRecordsOfOneCacheFile) {
  const std::string long_address = "http://www.example.com/" + std::string(140, 'x') + ".html";
  struct Rec {
    std::string url, type, name;
  };
  const std::vector<Rec> recs = {
      // A picture first, a page second: the page's record is the one listed.
      {"http://www.example.com/logo", "image/gif", "M0AAAAA1.HTM"},
      {"http://www.example.com/logo.html", "text/html", "M0AAAAA1.HTM"},
      // The longer address is filtered out (no letter f): the first stays.
      {"http://www.example.com/b", "text/html", "M0AAAAA2.HTM"},
      {"ftp://ftp.example.com/pub/b-the-longer-one", "text/plain", "M0AAAAA2.HTM"},
      // A longer address that passes takes the first one's place.
      {"http://www.example.com/d", "text/html", "M0AAAAA4.HTM"},
      {"http://www.example.com/dd", "text/html", "M0AAAAA4.HTM"},
  };
  // Read exactly (the byte pattern finds no address this long in Navigator's
  // layout): an address over 150 characters goes straight into the page,
  // beside the table's entry of the same cache file.
  const std::vector<Rec> exact_only = {
      {"http://www.example.com/c", "text/html", "M0AAAAA3.HTM"},
      {long_address, "text/html", "M0AAAAA3.HTM"},
  };
  const std::multiset<std::string> page_links = {
      "http://www.example.com/logo.html", "http://www.example.com/b", "http://www.example.com/dd"};
  const std::string letters = "hgtasnb";
  for (const bool exact : {false, true}) {
    SCOPED_TRACE(exact ? "exact" : "pattern");
    navfixture::Profile p;
    p.fat_options.hash_file = exact;
    std::vector<Rec> all = recs;
    std::multiset<std::string> links = page_links;
    if (exact) {
      all.insert(all.end(), exact_only.begin(), exact_only.end());
      links.insert({"http://www.example.com/c", long_address});
    }
    for (const Rec& r : all) {
      navfixture::CacheRecord c;
      c.url = r.url;
      c.content_type = r.type;
      c.cache_name = r.name;
      p.records.push_back(c);
    }
    for (const char* name : {"M0AAAAA1.HTM", "M0AAAAA2.HTM", "M0AAAAA3.HTM", "M0AAAAA4.HTM"}) {
      p.cache_files.push_back({name, navfixture::HtmlPage(name, "")});
    }
    w.WriteNavigator(p);

    cacheindex::ScanRun& run = w.MakeRun(exact ? letters + "e" : letters);
    run.Report.File = (out_dir / "cache.csv").string();
    int result = 0;
    cacheindex::RunScan(w.app, run, result, w.saving);
    ASSERT_EQ(result, static_cast<int>(links.size()));
    EXPECT_EQ(run.Report.Summary, "records: " + std::to_string(all.size()) + " read, " +
                                      std::to_string(links.size()) +
                                      " listed, 2 filtered, 0 without a cache file, 1 "
                                      "duplicates, 0 unreadable");
    const std::string page = Slurp(w.Host(nav_world::kPagePath));
    std::multiset<std::string> listed;
    const std::regex link("<LI><A HREF=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), link);
         it != std::sregex_iterator(); ++it) {
      listed.insert((*it)[1]);
    }
    EXPECT_EQ(listed, links);

    const ArchiveResult r = Export("listed.warc.gz", true, exact, letters);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.archived, static_cast<int>(links.size()));
    EXPECT_EQ(r.without_file, 0);
    std::multiset<std::string> archived;
    for (const auto& rec : ReadWarc(Slurp(out_dir / "listed.warc.gz"))) {
      if (rec.headers.at("WARC-Type") == "resource") {
        archived.insert(rec.headers.at("WARC-Target-URI"));
      }
    }
    EXPECT_EQ(archived, links);
  }
}

TEST_F(ExportTest, CacheFilesThatAreNoRegularFilesAreCounted) {
  navfixture::Profile p = Mixed();
  w.WriteNavigator(p);
  const fs::path page = w.Host("C:\\NETSCAPE\\CACHE\\" + p.cache_files[0].name);
  const fs::path picture = w.Host("C:\\NETSCAPE\\CACHE\\" + p.cache_files[1].name);
  ASSERT_TRUE(fs::remove(page));
  fs::create_directory(page);  // a folder in its place
  ASSERT_TRUE(fs::remove(picture));
  ASSERT_EQ(mkfifo(picture.c_str(), 0644), 0);  // a FIFO never written
  const ArchiveResult r = Export("odd.warc.gz");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.archived, 1);
  EXPECT_EQ(r.without_file, 3);
  EXPECT_TRUE(fs::is_fifo(picture));
}

TEST_F(ExportTest, APackageHoldsTheWarcStoredItsIndexPagesAndDescription) {
  w.WriteNavigator(Mixed());
  ArchiveRequest request;
  request.out = (out_dir / "cache.wacz").string();
  w.app.settings.OptionString = "hfgtasnb";
  ArchiveCommand(w.app, w.app.settings, w.app.cmdline, "hfgtasnb", request);
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].text,
            "3 documents archived, 1 without a cache file.\r\n\r\n" + request.out);
  std::map<std::string, int> methods;
  auto files = Unzip(request.out, &methods);
  ASSERT_EQ(files.size(), 5u);
  EXPECT_EQ(methods["archive/data.warc.gz"], ZIP_CM_STORE);
  const auto records = ReadWarc(files["archive/data.warc.gz"]);
  ASSERT_EQ(records.size(), 7u);
  EXPECT_NE(records[0].headers.at("WARC-Filename"), "");

  const auto gif = std::find_if(records.begin(), records.end(), [](const auto& r) {
    return r.headers.at("WARC-Type") == "resource" &&
           r.headers.at("WARC-Target-URI") == "http://www.example.com/a.gif";
  });
  ASSERT_NE(gif, records.end());
  const std::string& cdx = files["indexes/index.cdx"];
  // Sorted: the FTP address (its own key) before the com,example keys.
  EXPECT_EQ(cdx.substr(0, cdx.find(' ')), "com,example)/");
  EXPECT_NE(cdx.find("com,example)/a.gif 19980601120000 {\"url\":\"http://www.example.com/a.gif\","
                     "\"mime\":\"image/gif\",\"digest\":\"" +
                     WarcDigest(std::string("GIF89a\0\x01", 8)).substr(5) + "\",\"length\":\"" +
                     std::to_string(gif->length) + "\",\"offset\":\"" +
                     std::to_string(gif->offset) + "\",\"filename\":\"data.warc.gz\"}\n"),
            std::string::npos)
      << cdx;
  // The page list: its header, then the one HTML document with its title.
  EXPECT_TRUE(std::regex_match(
      files["pages/pages.jsonl"],
      std::regex("\\{\"format\":\"json-pages-1\\.0\",\"id\":\"pages\",\"title\":\"All Pages\"\\}\n"
                 "\\{\"id\":\"[a-z2-7]{16}\",\"url\":\"http://www\\.example\\.com/\","
                 "\"ts\":\"1998-06-01T12:00:00Z\",\"title\":\"Home & caf\xC3\xA9\"\\}\n")))
      << files["pages/pages.jsonl"];
  const std::string& package = files["datapackage.json"];
  for (const char* name : {"archive/data.warc.gz", "indexes/index.cdx", "pages/pages.jsonl"}) {
    EXPECT_NE(package.find("\"path\": \"" + std::string(name) + "\",\n      \"hash\": \"" +
                           Sha256Digest(files[name]) +
                           "\",\n      \"bytes\": " + std::to_string(files[name].size()) + "\n"),
              std::string::npos)
        << name;
  }
  EXPECT_NE(package.find("\"wacz_version\": \"1.1.1\""), std::string::npos);
  EXPECT_NE(package.find("\"created\": \"1998-06-01T12:00:00Z\""), std::string::npos);
  EXPECT_NE(files["datapackage-digest.json"].find(Sha256Digest(package)), std::string::npos);

  // The same cache gives the same bytes, whatever the time zone.
  const std::string first = Slurp(request.out);
  setenv("TZ", "America/New_York", 1);
  tzset();
  ArchiveCommand(w.app, w.app.settings, w.app.cmdline, "hfgtasnb", request);
  unsetenv("TZ");
  tzset();
  EXPECT_EQ(Slurp(request.out), first);
}

TEST_F(ExportTest, AFullDiskLeavesNoArchiveAndReportsAnError) {
  w.WriteNavigator(Mixed());
  ArchiveRequest request;
  request.out = (out_dir / "full.wacz").string();
  {
    testing_support::ScopedLimit full_disk(RLIMIT_FSIZE, 1000);
    ArchiveCommand(w.app, w.app.settings, w.app.cmdline, "hfgtasnb", request);
  }
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].caption, "Surfkeep Error");
  EXPECT_NE(w.ui.boxes[0].text.find("the disk is full"), std::string::npos) << w.ui.boxes[0].text;
  EXPECT_EQ(w.app.ErrorReports, 1);
  EXPECT_TRUE(fs::is_empty(out_dir));
}

// An archive named as a FIFO is written into as it is: its reader gets the
// archive and the FIFO stays; without a reader the export ends at once.
TEST_F(ExportTest, AFifoForTheArchiveIsWrittenIntoNotReplaced) {
  w.WriteNavigator(Mixed());
  const fs::path pipe = out_dir / "pipe.warc.gz";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  ArchiveResult r = Export("pipe.warc.gz");
  EXPECT_NE(r.error.find("cannot be written"), std::string::npos) << r.error;
  std::string received;
  std::thread reader([&] { received = Slurp(pipe); });
  // The reader opens the FIFO before the export writes into it.
  for (int i = 0; i < 200; ++i) {
    r = Export("pipe.warc.gz");
    if (r.error.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!r.error.empty()) std::ofstream{pipe};  // lets the reader go
  reader.join();
  EXPECT_EQ(r.error, "");
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(ReadWarc(received).size(), 7u);
}

TEST_F(ExportTest, MissingInputAndUnwritableOutputAreErrors) {
  ArchiveResult r = Export("none.wacz");
  EXPECT_EQ(r.error, "INPUT FILE NOT FOUND ! \r\n\r\nCheck Options/ Configure !");
  w.WriteNavigator(Mixed());
  ArchiveRequest request;
  request.out = (out_dir / "missing" / "x.warc.gz").string();
  r = ExportCache(w.app, w.app.settings, w.app.cmdline, "hgtasnb", request);
  EXPECT_NE(r.error.find("Unable to write the web archive"), std::string::npos);
  request.out = (out_dir / "x.zip").string();
  EXPECT_NE(ExportCache(w.app, w.app.settings, w.app.cmdline, "h", request).error, "");
  EXPECT_TRUE(fs::is_empty(out_dir));
}

}  // namespace
}  // namespace archive
