// Pages for this computer's browsers (option letter q, --host-links): the demo
// profile's cache index, bookmark list, saved page and save index page made
// twice, as Navigator's pages and with host links. The two differ only in
// their file addresses (each naming the same file) and in the untitled
// entries' titles; with host links every file link is a host file URL that
// opens in headless Chromium, and so is the clipboard text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/test_world.h"
#include "win/paths/env.h"

namespace fs = std::filesystem;

namespace {

using testing_support::RunProgram;
using testing_support::Slurp;

constexpr const char* kChromium = "/usr/bin/chromium";

// The pages, relative to the program folder C:\SURFKEEP.
const std::vector<std::string> kPages = {"cache.htm", "booklist.htm", "saved.htm",
                                         "WWW_EXAMPLE_COM-.H/_INDEX0a.HTM"};

// The demo prefix with the demo's page commands run in it; with host_links
// each command is given --host-links.
struct DemoPages {
  testing_support::TempDir tmp;
  fs::path prefix;
  fs::path program;
  std::vector<std::string> clipboards;  // one per command, in order
  std::string failure;

  explicit DemoPages(bool host_links) {
    prefix = tmp.path() / "demo";
    program = prefix / "drive_c" / "SURFKEEP";
    const fs::path script = fs::path(SURFKEEP_SOURCE_ROOT) / "tools" / "demo" / "run-demo.sh";
    auto r = RunProgram(tmp.path(), {"/bin/sh", script.string(), "--no-build", "--build-dir",
                                     SURFKEEP_BUILD_ROOT, "--prefix", prefix.string()});
    if (r.code != 0) {
      failure = "demo: " + r.err;
      return;
    }
    // The demo's bookmark to a local page gets its page.
    fs::create_directories(prefix / "drive_c" / "MYDOCS");
    std::ofstream(prefix / "drive_c" / "MYDOCS" / "TRIP.HTM") << "<HTML><BODY>trip</BODY></HTML>";
    const std::vector<std::vector<std::string>> commands = {
        {"scan-cache"}, {"scan-bookmarks"}, {"save", "www.example.com/", "--follow"}};
    for (size_t i = 0; i < commands.size(); ++i) {
      const fs::path clipboard = tmp.path() / ("clip" + std::to_string(i) + ".txt");
      std::vector<std::string> argv = {
          SURFKEEP_CLI_PATH, "--prefix", prefix.string(), "--program-dir",   "C:\\SURFKEEP",
          "--answer",        "no",       "--clipboard",   clipboard.string()};
      argv.insert(argv.end(), commands[i].begin(), commands[i].end());
      if (host_links) argv.push_back("--host-links");
      r = RunProgram(tmp.path(), argv);
      if (r.code != 0) {
        failure = commands[i][0] + ": " + r.err;
        return;
      }
      clipboards.push_back(Slurp(clipboard));
    }
  }

  std::string Page(const std::string& name) const { return Slurp(program / name); }
};

std::vector<std::string> Hrefs(const std::string& html) {
  static const std::regex href("HREF=\"([^\"]*)\"", std::regex::icase);
  std::vector<std::string> values;
  for (std::sregex_iterator it(html.begin(), html.end(), href), end; it != end; ++it) {
    values.push_back((*it)[1].str());
  }
  return values;
}

bool IsWebAddress(const std::string& v) {
  for (const char* scheme : {"http:", "https:", "ftp:", "gopher:", "mailto:"}) {
    if (v.starts_with(scheme)) return true;
  }
  return false;
}

std::string PercentDecoded(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// The host file a host file URL names ("file:///home/..."), empty for others.
fs::path HostFileOf(const std::string& url) {
  if (!url.starts_with("file:///") || url.starts_with("file:///C|")) return {};
  return fs::path(PercentDecoded(url.substr(7)));
}

// The host file a link of Navigator's pages names: a "file:///X|/..." URL
// through the prefix's drives, else a link relative to the page's folder.
fs::path NavigatorFileOf(const win::Env& env, const fs::path& page_dir, const std::string& link) {
  if (link.size() > 10 && link.starts_with("file:///") && link[9] == '|') {
    std::string dos = link.substr(8, 1) + ":";
    for (char c : link.substr(10)) dos += c == '/' ? '\\' : c;
    return env.ToHost(dos);
  }
  return page_dir / PercentDecoded(link);
}

std::string SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return "";
  return a.string() + " is not " + b.string();
}

TEST(HostLinksTest, PagesDifferOnlyInTheirFileAddressesAndUntitledTitles) {
  DemoPages navigator(false), host(true);
  ASSERT_EQ(navigator.failure, "");
  ASSERT_EQ(host.failure, "");
  win::Env navigator_env(navigator.prefix);
  for (const std::string& name : kPages) {
    SCOPED_TRACE(name);
    std::string nav_page = navigator.Page(name), host_page = host.Page(name);
    ASSERT_FALSE(nav_page.empty());
    const std::vector<std::string> nav_links = Hrefs(nav_page), host_links = Hrefs(host_page);
    ASSERT_EQ(nav_links.size(), host_links.size());
    const fs::path nav_dir = (navigator.program / name).parent_path();
    int file_links = 0;
    for (size_t i = 0; i < nav_links.size(); ++i) {
      const std::string& n = nav_links[i];
      const std::string& h = host_links[i];
      if (IsWebAddress(n)) {
        EXPECT_EQ(h, n);
        continue;
      }
      ++file_links;
      const fs::path host_file = HostFileOf(h);
      ASSERT_FALSE(host_file.empty()) << "not a host file URL: " << h;
      EXPECT_EQ(h.find_first_of(" \"#<>"), std::string::npos) << h;
      // The same file in the other prefix.
      const fs::path relative =
          fs::relative(NavigatorFileOf(navigator_env, nav_dir, n), fs::canonical(navigator.prefix));
      EXPECT_EQ(SameFile(fs::canonical(host.prefix) / relative, host_file), "") << n << " / " << h;
    }
    EXPECT_GT(file_links, 0);
    // Apart from the addresses, and the untitled entries' titles that host
    // links write as nothing, every byte is the same.
    static const std::regex href("HREF=\"[^\"]*\"", std::regex::icase);
    nav_page = std::regex_replace(nav_page, href, "HREF=@");
    host_page = std::regex_replace(host_page, href, "HREF=@");
    nav_page = std::regex_replace(nav_page, std::regex("<b>&#002;</b>  \\.\\.\\."), " ");
    EXPECT_EQ(host_page.find("&#002;"), std::string::npos);
    EXPECT_EQ(nav_page, host_page);
  }
  EXPECT_NE(navigator.Page("cache.htm").find("<b>&#002;</b>"), std::string::npos)
      << "the demo has untitled entries";
  // The clipboard texts: the pages' DOS file URLs, or their host file URLs.
  ASSERT_EQ(navigator.clipboards.size(), host.clipboards.size());
  for (size_t i = 0; i < navigator.clipboards.size(); ++i) {
    EXPECT_TRUE(navigator.clipboards[i].starts_with("file:///C|/SURFKEEP/"))
        << navigator.clipboards[i];
    const fs::path host_file = HostFileOf(host.clipboards[i]);
    ASSERT_FALSE(host_file.empty()) << host.clipboards[i];
    EXPECT_TRUE(fs::is_regular_file(host_file)) << host.clipboards[i];
  }
}

// A page that opens each URL in a frame and reports "ok URL" or
// "broken URL" for each, then "done".
std::string LinkCheckPage(const std::vector<std::string>& urls) {
  std::string list;
  for (const std::string& u : urls) list += "\"" + u + "\",\n";
  return "<!DOCTYPE html><html><body><pre id=\"report\">running</pre>\n"
         "<iframe id=\"frame\"></iframe><script>\n"
         "const urls = [" +
         list +
         "];\n"
         "const frame = document.getElementById('frame');\n"
         "const lines = [];\n"
         "function open(url) {\n"
         "  return new Promise(resolve => { frame.onload = () => resolve(); frame.src = url; });\n"
         "}\n"
         "(async () => {\n"
         "  for (const url of urls) {\n"
         "    await open(url);\n"
         "    let doc = null;\n"
         "    try { doc = frame.contentDocument; } catch (e) { doc = null; }\n"
         "    const ok = doc && doc.body && doc.location.protocol === 'file:' &&\n"
         "               doc.location.href !== 'about:blank';\n"
         "    lines.push((ok ? 'ok ' : 'broken ') + url);\n"
         "  }\n"
         "  lines.push('done');\n"
         "  document.getElementById('report').textContent = lines.join('\\n');\n"
         "})();\n"
         "</script></body></html>\n";
}

TEST(HostLinksTest, EveryFileLinkOpensInHeadlessChromium) {
  if (!fs::exists(kChromium)) GTEST_SKIP() << "no chromium binary at " << kChromium;
  DemoPages host(true);
  ASSERT_EQ(host.failure, "");
  std::vector<std::string> urls;
  for (const std::string& name : kPages) {
    for (const std::string& link : Hrefs(host.Page(name))) {
      if (!IsWebAddress(link)) urls.push_back(link);
    }
  }
  urls.insert(urls.end(), host.clipboards.begin(), host.clipboards.end());
  ASSERT_GT(urls.size(), 20u);
  // A link to nothing, so that the check shows it can tell.
  const std::string missing = "file://" + (host.tmp.path() / "no-such-page.htm").string();
  urls.push_back(missing);

  const fs::path check = host.tmp.path() / "link_check.html";
  std::ofstream(check) << LinkCheckPage(urls);
  std::vector<std::string> argv = {kChromium,
                                   "--headless",
                                   "--disable-gpu",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--allow-file-access-from-files",
                                   "--virtual-time-budget=60000",
                                   "--user-data-dir=" + (host.tmp.path() / "chromium").string(),
                                   "--dump-dom",
                                   "file://" + check.string()};
  // Chromium's sandbox does not start as root; an ordinary user keeps it.
  if (::geteuid() == 0) argv.insert(argv.begin() + 2, "--no-sandbox");
  const testing_support::ProgramResult r = RunProgram(host.tmp.path(), argv);
  ASSERT_NE(r.out.find("\ndone"), std::string::npos) << r.out << r.err;
  for (const std::string& url : urls) {
    const std::string expected = (url == missing ? "broken " : "ok ") + url + "\n";
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << r.out;
  }
}

}  // namespace
