// The web archive export checked by independent tools, from the outside:
// surfkeep-cli archive writes the demo cache and the W3C corpus cache as a
// WARC file and a WACZ package; warcio.js indexes every record of them and its
// CDXJ index agrees with the package's; ReplayWeb.page opens the package in
// headless Chromium, lists its pages and replays a page with its pictures.
// The tools are installed by the WebArchive.InstallTools test (a CTest
// fixture); where npm could not install them, these tests skip saying why.
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../archive/warc_reading.h"
#include "corpus_site.h"
#include "navfixture.h"
#include "support/run_program.h"
#include "support/test_world.h"

namespace fs = std::filesystem;

namespace {

using testing_support::RunProgram;
using testing_support::Slurp;

const fs::path kTools = SURFKEEP_WEBARCHIVE_TOOLS;
constexpr const char* kChromium = "/usr/bin/chromium";

// Empty when the tools are installed, else why not.
std::string ToolsMissing() {
  if (fs::exists(kTools / "ready")) return {};
  const std::string why = Slurp(kTools / "unavailable");
  return "web archive tools not installed in " + kTools.string() + ": " +
         (why.empty() ? "run the WebArchive.InstallTools test" : why);
}

std::string ZipEntry(const fs::path& zip_path, const std::string& name) {
  int error = 0;
  zip_t* z = zip_open(zip_path.c_str(), ZIP_RDONLY, &error);
  if (z == nullptr) return {};
  std::string bytes;
  zip_stat_t st;
  if (zip_stat(z, name.c_str(), 0, &st) == 0) {
    bytes.resize(st.size);
    zip_file_t* f = zip_fopen(z, name.c_str(), 0);
    if (f == nullptr || zip_fread(f, bytes.data(), st.size) != static_cast<zip_int64_t>(st.size)) {
      bytes.clear();
    }
    if (f != nullptr) zip_fclose(f);
  }
  zip_close(z);
  return bytes;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A prefix with a Navigator profile and Surfkeep configured for it.
struct ArchivedCache {
  testing_support::TempDir tmp;
  fs::path prefix = tmp.path() / "prefix";
  navfixture::Profile profile;
  testing_support::ProgramResult warc_run, wacz_run;
  fs::path warc = tmp.path() / "cache.warc.gz";
  fs::path wacz = tmp.path() / "cache.wacz";

  explicit ArchivedCache(navfixture::Profile p) : profile(std::move(p)) {
    navfixture::WriteProfile(prefix / "drive_c" / "NETSCAPE" / "USERS" / "U", profile);
    fs::create_directories(prefix / "drive_c" / "SURFKEEP");
    std::ofstream(prefix / "drive_c" / "SURFKEEP" / "Surfkeep.CFG", std::ios::binary)
        << "VER=5.00\r\nFAT=C:\\NETSCAPE\\USERS\\U\\CACHE\\FAT.DB\r\n"
           "RUN=C:\\NETSCAPE\\PROGRAM\\NETSCAPE.EXE\r\nBMF=C:\\NETSCAPE\\USERS\\U\\BOOKMARK.HTM"
           "\r\nWCP=C:\\SURFKEEP\\\r\nOPT=hfgtasnb\r\n";
    warc_run = Archive(warc);
    wacz_run = Archive(wacz);
  }

  testing_support::ProgramResult Archive(const fs::path& out) {
    return RunProgram(tmp.path(), {SURFKEEP_CLI_PATH, "--prefix", prefix.string(), "--program-dir",
                                   "C:\\SURFKEEP\\", "archive", out.string(), "--exact"});
  }

  std::string Node(const std::vector<std::string>& args, int* code = nullptr) {
    std::vector<std::string> argv = {"/usr/bin/env", "node"};
    argv.insert(argv.end(), args.begin(), args.end());
    testing_support::ProgramResult r = RunProgram(tmp.path(), argv);
    if (code != nullptr) *code = r.code;
    return r.out + (code == nullptr ? r.err : "");
  }

  std::string Warcio(const std::string& verb, const fs::path& file, int& code) {
    return Node(
        {(kTools / "node_modules" / "warcio" / "dist" / "cli.js").string(), verb, file.string()},
        &code);
  }

  // Every check of warcio.js on both archives.
  void CheckWithWarcio() {
    ASSERT_EQ(warc_run.code, 0) << warc_run.err;
    ASSERT_EQ(wacz_run.code, 0) << wacz_run.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        wacz_run.err, m,
        std::regex("\\[Surfkeep Result\\] ([0-9]+) documents archived, ([0-9]+) without a "
                   "cache file.")))
        << wacz_run.err;
    const size_t archived = std::stoul(m[1]);
    EXPECT_EQ(archived + std::stoul(m[2]), profile.records.size());
    EXPECT_EQ(archived, profile.cache_files.size());

    // The same cache gives the same WARC in a file as in the package.
    const std::string data = ZipEntry(wacz, "archive/data.warc.gz");
    const fs::path extracted = tmp.path() / "data.warc.gz";
    std::ofstream(extracted, std::ios::binary) << data;

    for (const fs::path& file : {warc, extracted}) {
      int code = 0;
      const std::vector<std::string> index = Lines(Warcio("index", file, code));
      ASSERT_EQ(code, 0) << file;
      // warcinfo, then a resource and a metadata record per document.
      ASSERT_EQ(index.size(), 1 + 2 * archived) << file;
      EXPECT_NE(index[0].find("\"warc-type\":\"warcinfo\""), std::string::npos);
      size_t resources = 0;
      for (const std::string& line : index) {
        resources += line.find("\"warc-type\":\"resource\"") != std::string::npos;
      }
      EXPECT_EQ(resources, archived);
    }

    // Each payload is the cache file, byte for byte.
    std::map<std::string, std::string> files;
    for (const auto& f : profile.cache_files) files[f.name] = f.bytes;
    std::map<std::string, std::string> by_url;
    for (const auto& r : profile.records) by_url[r.url] = files[r.cache_name];
    size_t compared = 0;
    for (const auto& record : archive_test::ReadWarc(data)) {
      if (record.headers.at("WARC-Type") != "resource") continue;
      const auto url = record.headers.at("WARC-Target-URI");
      ASSERT_TRUE(by_url.count(url)) << url;
      EXPECT_EQ(record.block, by_url[url]) << url;
      ++compared;
    }
    EXPECT_EQ(compared, archived);

    // warcio's CDXJ of the WARC, sorted, is the package's index.
    int code = 0;
    std::vector<std::string> cdx = Lines(Warcio("cdx-index", extracted, code));
    ASSERT_EQ(code, 0);
    std::sort(cdx.begin(), cdx.end());
    const std::vector<std::string> package_cdx = Lines(ZipEntry(wacz, "indexes/index.cdx"));
    EXPECT_EQ(cdx.size(), archived);
    EXPECT_EQ(cdx, package_cdx);
  }

  // What ReplayWeb.page shows: {"text", "pictures", "loaded", "problem"}.
  std::string Replay(const std::string& url, const fs::path& shot) {
    return Node({(fs::path(SURFKEEP_SOURCE_ROOT) / "tests" / "webarchive" / "replay.mjs").string(),
                 kTools.string(), wacz.string(), url, shot.string()});
  }
};

navfixture::Profile Demo() { return navfixture::DemoProfile(); }

TEST(WebArchiveTest, WarcioReadsTheDemoCacheAndItsIndexAgrees) {
  if (const std::string why = ToolsMissing(); !why.empty()) GTEST_SKIP() << why;
  ArchivedCache cache(Demo());
  cache.CheckWithWarcio();
}

TEST(WebArchiveTest, WarcioReadsTheCorpusCacheAndItsIndexAgrees) {
  if (const std::string why = ToolsMissing(); !why.empty()) GTEST_SKIP() << why;
  const fs::path site = corpus_site::CorpusDir();
  if (site.empty() || !fs::exists(site / "urls.tsv")) GTEST_SKIP() << "no corpus at " << site;
  navfixture::Profile p = corpus_site::SiteProfile(site);
  p.fat_options.hash_file = true;
  ArchivedCache cache(std::move(p));
  cache.CheckWithWarcio();
}

TEST(WebArchiveTest, ReplayWebPageListsTheDemoPagesAndShowsOneWithItsPictures) {
  if (const std::string why = ToolsMissing(); !why.empty()) GTEST_SKIP() << why;
  if (!fs::exists(kChromium)) GTEST_SKIP() << "no chromium at " << kChromium;
  ArchivedCache cache(Demo());
  ASSERT_EQ(cache.wacz_run.code, 0) << cache.wacz_run.err;

  const fs::path shot = cache.tmp.path() / "home.png";
  const std::string home = cache.Replay("http://www.example.com/", shot);
  EXPECT_NE(home.find("\"problem\":\"\""), std::string::npos) << home;
  EXPECT_NE(home.find("Lakeside Hiking Club"), std::string::npos) << home;
  EXPECT_NE(home.find("Walks around the lake every weekend."), std::string::npos) << home;
  EXPECT_NE(home.find("\"pictures\":1,\"loaded\":1"), std::string::npos) << home;
  EXPECT_GT(fs::file_size(shot), 1000u);

  const std::string photos = cache.Replay("http://www.example.com/photos.html", {});
  EXPECT_NE(photos.find("\"pictures\":2,\"loaded\":2"), std::string::npos) << photos;

  // The page list: every HTML document of the package, with its title.
  const std::string list = cache.Replay("", {});
  const size_t pages = Lines(ZipEntry(cache.wacz, "pages/pages.jsonl")).size() - 1;
  EXPECT_NE(list.find(std::to_string(pages) + " pages"), std::string::npos) << list;
  EXPECT_NE(list.find("Lake Gazette"), std::string::npos) << list;
  EXPECT_NE(list.find("Lakeside Hiking Club"), std::string::npos) << list;
}

}  // namespace
