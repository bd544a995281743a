/*
 * Checks profile folders from both ends: a Profile is built by hand, by DemoProfile or by
 * SyntheticProfile, written under a TempDir by WriteProfile or the command line tool, and read
 * back from disk. Slurp, MTime and Tree turn a folder into a map that can be compared as a whole,
 * names, bytes and dates together. The demo tests work on the Profile in memory: File joins a
 * record to its cache file by name, FoundByPattern tells whether an index scan would meet the
 * record, and Links with Resolve show which cached page a link leads to.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "navfixture.h"
#include "record_probe.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;
using navfixture::CacheRecord;
using navfixture::Profile;
using navfixture_test::FoundByPattern;
using testing_support::TempDir;

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Converts the file clock's time to whole seconds since 1970, the unit UtcTime gives, so dates can
// be compared for equality.
std::time_t MTime(const fs::path& file) {
  return std::chrono::system_clock::to_time_t(
      std::chrono::file_clock::to_sys(fs::last_write_time(file)));
}

// Every file under dir: relative path -> (bytes, mtime).
std::map<std::string, std::pair<std::string, std::time_t>> Tree(const fs::path& dir) {
  // The map is ordered by path, so two trees compare equal whatever order the directory walk
  // takes. Folders get no entry of their own.
  std::map<std::string, std::pair<std::string, std::time_t>> tree;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file())
      tree[fs::relative(e.path(), dir).string()] = {Slurp(e.path()), MTime(e.path())};
  return tree;
}

TEST(WriteProfile, WritesIndexCacheFilesAndUserFilesWithTheirDates) {
  TempDir tmp;
  Profile p;
  CacheRecord r;
  r.url = "ftp://ftp.example.org/README";
  // A name without an extension still ends in its dot. The record keeps that dot, while the file
  // on disk is expected without it, as CACHE/M0PP2P5N.
  r.cache_name = "M0PP2P5N.";
  p.records.push_back(r);
  p.cache_files.push_back({"M0PP2P5N.", "read me\r\n", navfixture::UtcTime(1998, 3, 5)});
  p.cache_files.push_back({"M0PP2P2H.HTM", "<HTML></HTML>", navfixture::UtcTime(1997, 12, 25)});
  p.fat_mtime = navfixture::UtcTime(1998, 6, 9);
  p.prefs_js = "user_pref(\"a\", 1);\r\n";
  const fs::path dir = tmp.path() / "Navigator";
  navfixture::WriteProfile(dir, p);

  const auto tree = Tree(dir);
  std::set<std::string> names;
  for (const auto& [name, file] : tree) names.insert(name);
  // Comparing the whole set also shows that nothing extra is written: bookmark_file is not set
  // here, so no bookmark.htm may appear.
  EXPECT_EQ(names, (std::set<std::string>{"CACHE/FAT.DB", "CACHE/M0PP2P5N", "CACHE/M0PP2P2H.HTM",
                                          "prefs.js"}));
  EXPECT_EQ(tree.at("CACHE/FAT.DB").first, navfixture::BuildFatDb(p.records, p.fat_options));
  EXPECT_EQ(tree.at("CACHE/FAT.DB").second, p.fat_mtime);
  EXPECT_EQ(tree.at("CACHE/M0PP2P5N").first, "read me\r\n");
  EXPECT_EQ(tree.at("CACHE/M0PP2P5N").second, navfixture::UtcTime(1998, 3, 5));
  EXPECT_EQ(tree.at("CACHE/M0PP2P2H.HTM").second, navfixture::UtcTime(1997, 12, 25));
  EXPECT_EQ(tree.at("prefs.js").first, *p.prefs_js);

  // Writing again over the folder replaces what is there.
  p.cache_files[0].bytes = "new";
  navfixture::WriteProfile(dir, p);
  // The new text has 3 bytes and the old one 9, so a tail left over from the first write would
  // show.
  EXPECT_EQ(Slurp(dir / "CACHE" / "M0PP2P5N"), "new");
}

TEST(WriteProfile, FileNamesThatWouldLeaveTheirFolderAreRefused) {
  TempDir tmp;
  // The names cover a step up, a subfolder, an empty name, names made of dots alone and an
  // absolute path.
  for (const char* name : {"../M0ESCAPE.HTM", "M0A/B.HTM", "", ".", "..", "...", "/etc/M0X"}) {
    // Each name is the sole entry of a fresh Profile, once as a cache file and once as a user
    // file, so both lists are shown to be checked.
    Profile p;
    p.cache_files.push_back({name, "x", navfixture::kDefaultTime});
    EXPECT_THROW(navfixture::WriteProfile(tmp.path() / "nav", p), std::invalid_argument) << name;
    Profile u;
    u.user_files.push_back({name, "x", navfixture::kDefaultTime});
    EXPECT_THROW(navfixture::WriteProfile(tmp.path() / "nav", u), std::invalid_argument) << name;
  }
  // Seen from nav, the first name points at this path. Its absence shows that the name is refused
  // before a file is created.
  EXPECT_FALSE(fs::exists(tmp.path() / "M0ESCAPE.HTM"));
  // A record may hold any name: only files are checked.
  Profile records_only;
  CacheRecord r;
  r.url = "http://www.example.com/";
  r.cache_name = "M0../../X";
  records_only.records.push_back(r);
  EXPECT_NO_THROW(navfixture::WriteProfile(tmp.path() / "nav", records_only));
}

// A link target of a page made absolute against the page's URL (enough for
// the forms the demo pages use).
std::string Resolve(const std::string& base, std::string link) {
  if (link.find("://") != std::string::npos) return link;
  const auto host_end = base.find('/', base.find("://") + 3);
  const std::string root = base.substr(0, host_end);
  if (!link.empty() && link[0] == '/') return root + link;
  std::string dir = base.substr(host_end, base.rfind('/') + 1 - host_end);
  while (link.starts_with("../")) {
    link.erase(0, 3);
    // Drops the last folder of dir but keeps the slash before it: /x/ becomes /, so ../p.gif
    // resolves to /p.gif on the host. When dir is already /, size() - 2 wraps round to npos, the
    // search finds the one slash, and dir stays /.
    dir.erase(dir.rfind('/', dir.size() - 2) + 1);
  }
  return root + dir + link;
}

// Collects HREF targets first and SRC targets after them, so the result is not in page order. The
// match is case-sensitive and needs a double quote straight after the equals sign.
std::vector<std::string> Links(const std::string& html) {
  std::vector<std::string> links;
  for (const char* attr : {"HREF=\"", "SRC=\""})
    for (auto p = html.find(attr); p != std::string::npos; p = html.find(attr, p + 1)) {
      const auto start = p + std::string(attr).size();
      links.push_back(html.substr(start, html.find('"', start) - start));
    }
  return links;
}

class DemoProfileContent : public testing::Test {
 protected:
  static const Profile& demo() {
    // Built once, on first use, and kept until the program ends, so the pointers File returns stay
    // valid across the tests.
    static const Profile p = navfixture::DemoProfile();
    return p;
  }
  static const navfixture::CacheFile* File(const std::string& name) {
    for (const auto& f : demo().cache_files)
      if (f.name == name) return &f;
    // Null means the record has no cache file. Callers count that as a missing file or skip the
    // record.
    return nullptr;
  }
};

TEST_F(DemoProfileContent, HoldsTheCasesOfARealCache) {
  const Profile& p = demo();
  EXPECT_GE(p.records.size(), 30u);
  std::set<std::string> servers, schemes, types, names;
  int missing = 0, trailing_dot = 0, untitled = 0, table_first = 0, long_title = 0, split_title = 0,
      found = 0;
  for (const auto& r : p.records) {
    EXPECT_TRUE(names.insert(r.cache_name).second) << "live names are distinct: " << r.cache_name;
    const auto host = r.url.find("://") + 3;
    servers.insert(r.url.substr(0, r.url.find('/', host)));
    schemes.insert(r.url.substr(0, host - 3));
    types.insert(r.content_type);
    if (r.cache_name.ends_with(".")) ++trailing_dot;
    if (FoundByPattern(r)) ++found;
    const auto* file = File(r.cache_name);
    // A record without its file has nothing to measure, so it skips the length and title checks.
    // Exactly one such record is expected below.
    if (!file) {
      ++missing;
      continue;
    }
    EXPECT_EQ(r.content_length, static_cast<int32_t>(file->bytes.size()));
    if (r.content_type != "text/html") continue;
    std::string upper = file->bytes;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A page is counted in at most one of the title groups, the first that fits. A page without a
    // table gives npos, the largest value, which is never less than t. The 7 is the length of the
    // opening tag: with t at 20 and t_end at 120 the title has 93 characters and counts as long.
    const auto t = upper.find("<TITLE>");
    const auto t_end = upper.find("</TITLE>");
    if (t == std::string::npos)
      ++untitled;
    else if (upper.find("<TABLE") < t)
      ++table_first;
    else if (t_end - t - 7 > 91)
      ++long_title;
    else if (upper.substr(t, t_end - t).find("\r\n") != std::string::npos)
      ++split_title;
  }
  EXPECT_GE(servers.size(), 5u);
  EXPECT_EQ(schemes, (std::set<std::string>{"ftp", "gopher", "http", "https"}));
  for (const char* type : {"text/html", "text/plain", "image/gif", "image/jpeg"})
    EXPECT_TRUE(types.count(type)) << type;
  EXPECT_EQ(missing, 1);
  EXPECT_GE(trailing_dot, 3);
  EXPECT_EQ(untitled, 1);
  EXPECT_EQ(table_first, 1);
  EXPECT_EQ(long_title, 1);
  EXPECT_EQ(split_title, 1);
  // Three records the pattern cannot find: POST, SSL, a long address.
  EXPECT_EQ(found, static_cast<int>(p.records.size()) - 3);

  // Leftovers: an exact duplicate, a copy with a longer address, a ghost.
  ASSERT_EQ(p.fat_options.leftovers.size(), 3u);
  int same_name = 0, ghosts = 0;
  for (const auto& r : p.fat_options.leftovers) {
    EXPECT_TRUE(FoundByPattern(r)) << r.url;
    // Two leftovers share a live record's cache name, and one names a file that doesn't exist.
    // Both counts run over the same three records.
    same_name += names.count(r.cache_name) ? 1 : 0;
    ghosts += File(r.cache_name) ? 0 : 1;
  }
  EXPECT_EQ(same_name, 2);
  EXPECT_EQ(ghosts, 1);
}

TEST_F(DemoProfileContent, PagesLinkToOtherCachedDocuments) {
  std::map<std::string, std::string> name_of;
  // Keyed by URL, because a resolved link is a URL. Just the presence of the key is used below.
  for (const auto& r : demo().records) name_of[r.url] = r.cache_name;
  int to_cached = 0, relative = 0;
  for (const auto& r : demo().records) {
    const auto* file = File(r.cache_name);
    if (r.content_type != "text/html" || !file) continue;
    for (const auto& link : Links(file->bytes)) {
      const std::string target = Resolve(r.url, link);
      // A page's link to itself is not counted, since it leads to no other document.
      if (name_of.count(target) && target != r.url) {
        ++to_cached;
        // Counts a subset of to_cached: links without a scheme, whether they start at the host's
        // root or at the page's folder.
        if (link.find("://") == std::string::npos) ++relative;
      }
    }
  }
  EXPECT_GE(to_cached, 25);
  EXPECT_GE(relative, 10);
}

TEST_F(DemoProfileContent, PicturesAreGifAndJpegFiles) {
  int gifs = 0, jpegs = 0;
  for (const auto& r : demo().records) {
    const auto* file = File(r.cache_name);
    if (!file) continue;
    if (r.content_type == "image/gif") {
      ++gifs;
      // A GIF starts with its signature and ends in a semicolon. A JPEG starts with the marker FF
      // D8 and ends with FF D9, so both ends are checked to catch a cut file.
      EXPECT_EQ(file->bytes.substr(0, 6), "GIF89a");
      EXPECT_EQ(file->bytes.back(), ';');
    } else if (r.content_type == "image/jpeg") {
      ++jpegs;
      EXPECT_EQ(file->bytes.substr(0, 4), "\xFF\xD8\xFF\xE0");
      EXPECT_EQ(file->bytes.substr(file->bytes.size() - 2), "\xFF\xD9");
    }
  }
  EXPECT_GE(gifs, 3);
  EXPECT_GE(jpegs, 3);
  // The explicit length of 10 is needed because the literal holds NULs, which would otherwise end
  // it after 7 bytes. The last four bytes are width 1 and height 1, low byte first.
  EXPECT_EQ(navfixture::TinyGif().substr(0, 10), std::string("GIF89a\x01\0\x01\0", 10));
  EXPECT_EQ(navfixture::TinyJpeg().substr(0, 2), "\xFF\xD8");
}

TEST_F(DemoProfileContent, BookmarkFileAndPrefsInNavigatorsFormat) {
  // Both optionals are dereferenced below, so the test has to stop here when one is empty.
  ASSERT_TRUE(demo().bookmark_file && demo().prefs_js);
  const std::string& b = *demo().bookmark_file;
  EXPECT_TRUE(b.starts_with("<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n"));
  EXPECT_NE(b.find("</TITLE>\r\n"), std::string::npos);
  EXPECT_NE(b.find("</H1>\r\n"), std::string::npos);
  // Every line ends in CR LF; bookmark lines have HREF first, "\">" and "</A>".
  int bookmarks = 0;
  // Steps from one CR LF to the next and ends exactly at b.size(). A last line without CR LF gives
  // npos and stops the test.
  for (std::size_t at = 0, end; at < b.size(); at = end + 2) {
    end = b.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    const std::string line = b.substr(at, end - at);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    if (line.find("<A ") == std::string::npos) continue;
    ++bookmarks;
    EXPECT_NE(line.find("<A HREF=\""), std::string::npos) << line;
    // When the first mark is missing, its position is npos and the comparison fails too.
    EXPECT_LT(line.find("\">"), line.find("</A>")) << line;
  }
  EXPECT_GE(bookmarks, 8);
  for (const char* mark : {"HTTP://", "FTP://", "GOPHER://", "FILE://", ".JPG", "HTTPS://"}) {
    std::string upper = b;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_NE(upper.find(mark), std::string::npos) << mark;
  }
  EXPECT_NE(demo().prefs_js->find("user_pref(\"browser.cache.check_doc_frequency\", 0);\r\n"),
            std::string::npos);
}

TEST(ProfilesReproducible, SameProfilesGiveTheSameFiles) {
  TempDir tmp;
  navfixture::WriteProfile(tmp.path() / "one", navfixture::DemoProfile());
  navfixture::WriteProfile(tmp.path() / "two", navfixture::DemoProfile());
  const auto one = Tree(tmp.path() / "one");
  // Two empty folders would also compare equal, so the number of files is checked first.
  EXPECT_GT(one.size(), 30u);
  EXPECT_EQ(one, Tree(tmp.path() / "two"));
  EXPECT_TRUE(one.count("bookmark.htm") && one.count("prefs.js") && one.count("CACHE/FAT.DB"));

  // The three calls differ in the last argument alone: equal arguments must give the same index
  // bytes, and another last value must change them.
  const Profile a = navfixture::SyntheticProfile(200, 7, 5);
  const Profile b = navfixture::SyntheticProfile(200, 7, 5);
  const Profile c = navfixture::SyntheticProfile(200, 7, 6);
  EXPECT_EQ(navfixture::BuildFatDb(a.records, a.fat_options),
            navfixture::BuildFatDb(b.records, b.fat_options));
  EXPECT_NE(navfixture::BuildFatDb(a.records, a.fat_options),
            navfixture::BuildFatDb(c.records, c.fat_options));
}

TEST(SyntheticProfile, DistinctTitledPagesSpreadOverTheServers) {
  const Profile p = navfixture::SyntheticProfile(3000, 12, 1);
  ASSERT_EQ(p.records.size(), 3000u);
  ASSERT_EQ(p.cache_files.size(), 3000u);
  std::set<std::string> names, urls, servers;
  for (std::size_t i = 0; i < p.records.size(); ++i) {
    const auto& r = p.records[i];
    names.insert(r.cache_name);
    urls.insert(r.url);
    servers.insert(r.url.substr(0, r.url.find('/', 7)));
    EXPECT_EQ(p.cache_files[i].name, r.cache_name);
    EXPECT_NE(p.cache_files[i].bytes.find("<TITLE>"), std::string::npos);
    // The title has to close within the first 4096 bytes. A page without the closing tag gives
    // npos and fails as well.
    EXPECT_LT(p.cache_files[i].bytes.find("</TITLE>"), 4096u);
    // ASSERT ends the test at the first bad record instead of reporting up to 3000 of them.
    ASSERT_TRUE(FoundByPattern(r)) << r.url;
  }
  EXPECT_EQ(names.size(), 3000u);
  EXPECT_EQ(urls.size(), 3000u);
  EXPECT_EQ(servers.size(), 12u);
}

int RunTool(const std::string& args) {
  // The command goes through the shell, which is what makes the redirections in args work. A tool
  // ended by a signal gives -1, which no exit code can equal.
  const int status = std::system((std::string(MAKE_PROFILE_TOOL) + " " + args).c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MakeProfileTool, WritesDemoOrSyntheticFoldersAndRejectsBadUsage) {
  TempDir tmp;
  const fs::path demo = tmp.path() / "demo";
  ASSERT_EQ(RunTool("--demo " + demo.string() + " >/dev/null"), 0);
  const Profile d = navfixture::DemoProfile();
  EXPECT_EQ(Slurp(demo / "CACHE" / "FAT.DB"), navfixture::BuildFatDb(d.records, d.fat_options));
  EXPECT_TRUE(fs::exists(demo / "bookmark.htm"));

  const fs::path synthetic = tmp.path() / "synthetic";
  ASSERT_EQ(RunTool("--synthetic 40 " + synthetic.string() + " >/dev/null"), 0);
  // 40 cache files and FAT.DB.
  EXPECT_EQ(std::distance(fs::directory_iterator(synthetic / "CACHE"), {}), 41);

  // Bad usage must give exit code 2: no arguments, a missing or non-numeric or negative count, one
  // argument too many, and an unknown option.
  for (const char* bad :
       {"", "--synthetic", "--synthetic x dir", "--synthetic -1 dir", "--demo a b", "--bogus dir"})
    EXPECT_EQ(RunTool(std::string(bad) + " 2>/dev/null"), 2) << bad;
}

}  // namespace
