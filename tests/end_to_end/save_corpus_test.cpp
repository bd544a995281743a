// A real documentation site of the 1990s, cached by the fixture writer as
// Navigator cached it, saved with "/" and followed links by surfkeep-cli, and
// checked from the outside: the swapped links name files of the folder, the
// save index page lists every saved page, and the folder browses from
// SAVED.HTM in headless Chromium with every local picture loading. With the
// links kept working, no relative link of a saved page leads nowhere.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "corpus_site.h"
#include "navfixture.h"
#include "support/run_program.h"
#include "support/test_world.h"

namespace fs = std::filesystem;

namespace {

using testing_support::RunProgram;
using testing_support::Slurp;

using corpus_site::CorpusDir;
using corpus_site::SiteProfile;

constexpr const char* kChromium = "/usr/bin/chromium";

struct SavedSite {
  testing_support::TempDir tmp;
  fs::path prefix = tmp.path() / "prefix";
  fs::path program = prefix / "drive_c" / "SURFKEEP";
  fs::path folder = program / "LOCAL.H";
  testing_support::ProgramResult result;
  size_t records = 0;

  // Saves "/" with followed links (and kept links when asked).
  SavedSite(const fs::path& site, bool keep_links) {
    navfixture::Profile profile = SiteProfile(site);
    records = profile.records.size();
    navfixture::WriteProfile(prefix / "drive_c" / "NETSCAPE" / "USERS" / "W3C", profile);
    fs::create_directories(program);
    fs::copy_file(fs::path(SURFKEEP_SOURCE_ROOT) / "assets" / "bkground.jpg",
                  program / "bkground.jpg");
    std::ofstream(program / "Surfkeep.CFG", std::ios::binary)
        << "VER=5.00\r\nFAT=C:\\NETSCAPE\\USERS\\W3C\\CACHE\\FAT.DB\r\n"
           "RUN=C:\\NETSCAPE\\PROGRAM\\NETSCAPE.EXE\r\nBMF=C:\\NETSCAPE\\USERS\\W3C\\BOOKMARK.HTM"
           "\r\nWCP=C:\\SURFKEEP\\\r\nOPT=hfgtasnb\r\n";
    std::vector<std::string> argv = {SURFKEEP_CLI_PATH, "--prefix",       prefix.string(),
                                     "--program-dir",   "C:\\SURFKEEP\\", "--answer",
                                     "cancel",          "save",           "/",
                                     "--follow"};
    if (keep_links) argv.push_back("--keep-links");
    result = RunProgram(tmp.path(), argv);
  }

  // What headless Chromium finds walking the folder from SAVED.HTM: lines
  // "page NAME", "broken URL" and "picture PAGE URL", then "done".
  std::string BrowseReport() const {
    const fs::path check = program / "browse_check.html";
    fs::copy_file(fs::path(SURFKEEP_SOURCE_ROOT) / "tests" / "end_to_end" / "browse_check.html",
                  check, fs::copy_options::overwrite_existing);
    testing_support::ProgramResult r = RunProgram(
        tmp.path(), {kChromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                     "--allow-file-access-from-files", "--virtual-time-budget=60000",
                     "--user-data-dir=" + (tmp.path() / "chromium").string(), "--dump-dom",
                     "file://" + check.string() + "?saved.htm"});
    return r.out + r.err;
  }

  std::vector<std::string> Pages() const {
    std::vector<std::string> pages;
    for (const auto& e : fs::directory_iterator(folder)) {
      const std::string name = e.path().filename().string();
      if (name.ends_with(".htm") && name != "_INDEX0a.HTM") pages.push_back(name);
    }
    return pages;
  }
};

// Every HREF, SRC and BACKGROUND value of a page, as the rewrite left it.
std::vector<std::string> LinkValues(const std::string& html) {
  static const std::regex attribute(R"re((?:HREF|SRC|BACKGROUND)\s*=\s*("([^"]*)"|([^\s>]+)))re",
                                    std::regex::icase);
  std::vector<std::string> values;
  for (std::sregex_iterator it(html.begin(), html.end(), attribute), end; it != end; ++it) {
    values.push_back((*it)[2].matched ? (*it)[2].str() : (*it)[3].str());
  }
  return values;
}

// A local name as the naming rules make them: no path, one dot, at most 8
// characters before it and 3 after.
bool LooksLocal(const std::string& value) {
  static const std::regex name(R"(^[^/\\:#?]{1,8}\.[^/\\:#?.]{1,3}$)");
  return std::regex_match(value, name);
}

TEST(SaveCorpusTest, WholeSiteSavesAndBrowsesOffLine) {
  const fs::path site = CorpusDir();
  if (site.empty() || !fs::exists(site / "urls.tsv")) {
    GTEST_SKIP() << "corpus site not found: " << site;
  }
  SavedSite saved(site, false);
  ASSERT_EQ(saved.result.code, 0) << saved.result.err;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(saved.result.err, m,
                                std::regex("\\[Surfkeep Result\\] ([0-9]+) files transfered.")))
      << saved.result.err;

  const std::string index = Slurp(saved.folder / "_INDEX0a.HTM");
  const std::vector<std::string> pages = saved.Pages();
  EXPECT_GE(pages.size(), 31u);  // every cached page, under one name or two
  for (const std::string& page : pages) {
    EXPECT_NE(index.find("HREF=\"" + page + "\""), std::string::npos) << page;
    for (const std::string& value : LinkValues(Slurp(saved.folder / page))) {
      if (LooksLocal(value)) {
        EXPECT_TRUE(fs::exists(saved.folder / value)) << page << " " << value;
      }
    }
  }
  EXPECT_FALSE(fs::exists(saved.folder / "@FILE.TMP"));

  if (!fs::exists(kChromium)) GTEST_SKIP() << "no chromium binary at " << kChromium;
  const std::string report = saved.BrowseReport();
  ASSERT_NE(report.find("\ndone\n"), std::string::npos) << report;
  EXPECT_EQ(report.find("\npicture "), std::string::npos) << report;
  // SAVED.HTM, the index page and every saved page are reached from it.
  EXPECT_NE(report.find("\npage LOCAL.H/_INDEX0a.HTM\n"), std::string::npos) << report;
  for (const std::string& page : pages) {
    EXPECT_NE(report.find("\npage LOCAL.H/" + page + "\n"), std::string::npos) << page;
  }
}

TEST(SaveCorpusTest, KeptLinksLeaveNoBrokenLocalReference) {
  const fs::path site = CorpusDir();
  if (site.empty() || !fs::exists(site / "urls.tsv")) {
    GTEST_SKIP() << "corpus site not found: " << site;
  }
  SavedSite saved(site, true);
  ASSERT_EQ(saved.result.code, 0) << saved.result.err;
  int relative = 0;
  for (const std::string& page : saved.Pages()) {
    for (const std::string& value : LinkValues(Slurp(saved.folder / page))) {
      const bool web = value.find("://") != std::string::npos || value.starts_with("mailto:") ||
                       value.starts_with("#");
      if (web) continue;
      ++relative;
      EXPECT_TRUE(fs::exists(saved.folder / value)) << page << " " << value;
    }
  }
  EXPECT_GT(relative, 100);  // the swapped links stay local
  if (fs::exists(kChromium)) {
    const std::string report = saved.BrowseReport();
    EXPECT_NE(report.find("\ndone\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("\nbroken "), std::string::npos) << report;
    EXPECT_EQ(report.find("\npicture "), std::string::npos) << report;
  }
  // The stored options do not take the letter.
  EXPECT_NE(Slurp(saved.program / "Surfkeep.CFG").find("OPT=hfgtasnb\r\n"), std::string::npos);
}

}  // namespace
