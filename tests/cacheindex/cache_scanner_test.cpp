// The scan of FAT.DB: filters, the cache file test, duplicates, entries that
// go straight into the page, the count and its progress line.
#include "cacheindex/cache_scanner.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "cache_run_world.h"

namespace {

using scan_testing::CacheRunWorld;
using Names = std::vector<std::string>;

// Records are added in the order the scan is expected to list them. Two never appear under any
// letters used here: the address in capitals, although its file exists, and gone.html, whose cache
// file is not written.
void AddMixedCache(CacheRunWorld& s) {
  s.Add("http://www.example.com/", "M0000001.HTM");
  s.Add("https://secure.example.com/x.html", "M0000002.HTM");
  s.Add("ftp://ftp.example.org/pub/readme.txt", "M0000003.TXT", "text/plain", "readme");
  s.Add("gopher://gopher.example.net/1", "M0000004.", "text/plain", "menu");
  s.Add("http://www.example.com/logo.gif", "M0000005.GIF", "image/gif", "GIF87a");
  s.Add("HTTP://WWW.EXAMPLE.COM/CAPS.HTML", "M0000006.HTM");
  s.Add("http://www.example.com/gone.html", "M0000007.HTM", "text/html", "", true);
  s.Add("http://www.example.com/doc.pdf", "M0000008.PDF", "application/pdf", "%PDF");
  s.Add("http://www.example.com/style.css", "M0000009.CSS", "text/css", "p {}");
}

TEST(ScanFilters, ProtocolLettersTypeLettersAndTheCacheFileDecide) {
  // Letter h admits both http and https. The style sheet passes without p because its type starts
  // with t, while the picture and the PDF need p or l. Without h, f or g no address qualifies, so
  // "tasnb" lists nothing.
  struct Case {
    const char* letters;
    Names expected;
  } cases[] = {
      {"hfg", {"M0000001.HTM", "M0000002.HTM", "M0000003.TXT", "M0000004.", "M0000009.CSS"}},
      {"h", {"M0000001.HTM", "M0000002.HTM", "M0000009.CSS"}},
      {"f", {"M0000003.TXT"}},
      {"g", {"M0000004."}},
      {"hp", {"M0000001.HTM", "M0000002.HTM", "M0000005.GIF", "M0000008.PDF", "M0000009.CSS"}},
      {"hl", {"M0000001.HTM", "M0000002.HTM", "M0000005.GIF", "M0000008.PDF", "M0000009.CSS"}},
      {"tasnb", {}},
  };
  for (const Case& c : cases) {
    // A fresh world for each case, since the scan adds to the count it is given and the table
    // would keep earlier entries.
    CacheRunWorld s;
    AddMixedCache(s);
    s.Scan(c.letters);
    EXPECT_EQ(s.Names(), c.expected) << c.letters;
    EXPECT_EQ(s.count, static_cast<int>(c.expected.size())) << c.letters;
  }
}

TEST(ScanFilters, RecordsNavigatorWritesOutsideThePatternAreNotFound) {
  CacheRunWorld s;
  s.Add("http://www.example.com/plain.html", "M0000001.HTM");
  s.profile.records.push_back({});
  // This reference points into the vector, so the fields must be filled before the next push_back,
  // which may move the elements.
  auto& post = s.profile.records.back();
  post.url = "http://www.example.com/cgi-bin/order";
  post.cache_name = "M0000002.HTM";
  post.method = navfixture::kPost;
  // The file is supplied so that a missing cache file cannot be the reason why the record is left
  // out; the secure record gets one too.
  s.profile.cache_files.push_back({"M0000002.HTM", "x"});
  navfixture::CacheRecord secure;
  secure.url = "https://bank.example.com/account.html";
  secure.cache_name = "M0000003.HTM";
  secure.ssl = true;
  s.profile.records.push_back(secure);
  s.profile.cache_files.push_back({"M0000003.HTM", "x"});
  // This address has 23 + 100 + 5 = 128 characters, so it is not the table's limit of 150 that
  // keeps it out.
  s.Add("http://www.example.com/" + std::string(100, 'l') + ".html", "M0000004.HTM");
  s.Scan("hfg");
  EXPECT_EQ(s.Names(), (Names{"M0000001.HTM"}));
}

TEST(ScanFilters, NamesWithCharactersWindowsForbidsAreSkipped) {
  CacheRunWorld s;
  // Files that a path or pattern formed from these names would reach.
  s.w.WriteFile("C:\\NAV\\S.H", "outside the cache");
  s.w.WriteFile("C:\\NAV\\CACHE\\M0ABCDEF.HTM", "<TITLE>x</TITLE>");
  // From the cache folder, "M0/../../S.H" climbs to C:\NAV\S.H, and "M0******.HTM" used as a
  // pattern would match M0ABCDEF.HTM. Both files exist, so a plain existence test would accept
  // these names; the character check has to reject them first.
  for (const char* name : {"M0/../../S.H", "M0******.HTM", "M0ABCDE?.HTM", "M0AB:DEF.HTM",
                           "M0\"ABCDE.HTM", "M0<ABCDE.HTM", "M0>ABCDE.HTM"}) {
    // Skipping the leading M0 gives each record its own address. No cache file is made, since
    // these names are not meant to exist on disk.
    s.Add("http://www.example.com/" + std::string(name + 2), name, "text/html", "", true);
  }
  s.Add("http://www.example.com/real.html", "M0REAL.HTM");
  s.Scan("hfg");
  EXPECT_EQ(s.Names(), (Names{"M0REAL.HTM"}));
  EXPECT_EQ(s.count, 1);
  EXPECT_TRUE(cacheindex::HasForbiddenNameChar("M0/"));
  EXPECT_FALSE(cacheindex::HasForbiddenNameChar("M0PP2P5N."));
  EXPECT_FALSE(cacheindex::HasForbiddenNameChar("M0PP2P2H.HTM"));
  // Bytes 64 or 128 above a forbidden one are allowed.
  EXPECT_FALSE(cacheindex::HasForbiddenNameChar("M0bozj\x7f~|\xaf\xba\xaa\xbf\xa2\xbc\xbe"));
}

TEST(ScanTable, DuplicateNamesCountOnceAndTheLongerAddressWins) {
  CacheRunWorld s;
  s.Add("http://www.example.com/a.html", "M0000001.HTM");
  s.Add("http://www.example.com/b.html", "M0000002.HTM");
  s.Add("http://www.example.com/a.html?x", "M0000001.HTM");
  s.count = 7;  // the scan adds to the caller's count
  s.Scan("hfg");
  ASSERT_EQ(s.Names(), (Names{"M0000001.HTM", "M0000002.HTM"}));
  // The longer address replaces the shorter one in the same slot, so the entry keeps its place
  // ahead of M0000002.HTM.
  EXPECT_EQ(s.table[1].address.str(), "http://www.example.com/a.html?x");
  // 7 from the caller plus 2 distinct names; the third record adds nothing.
  EXPECT_EQ(s.count, 9);
}

TEST(ScanTable, AddressesOver150CharactersGoStraightIntoThePage) {
  CacheRunWorld s;
  const std::string a150 = "http://h.example.com/" + std::string(150 - 21, 'a');
  const std::string a151 = "http://h.example.com/" + std::string(151 - 21, 'b');
  s.Add(a150, "M0000001.HTM");
  s.Add(a151, "M0000002.HTM");
  // Navigator's own layout finds no address this long; lay the record out
  // with the address close behind the type, as the pattern allows.
  s.profile.records.clear();
  std::string bytes = std::string(1, '\0');
  for (auto [a, n] : {std::pair{a150, "M0000001.HTM"}, std::pair{a151, "M0000002.HTM"}}) {
    bytes += n + std::string(38, '\0') + "text/html" + std::string(8, '\0') + a + '\0';
  }
  s.w.WriteFile("C:\\NAV\\CACHE\\FAT.DB", bytes);
  s.profile = {};  // the cache files only
  s.w.WriteFile("C:\\NAV\\CACHE\\M0000001.HTM", "x");
  s.w.WriteFile("C:\\NAV\\CACHE\\M0000002.HTM", "x");
  s.app.settings.FatPath = "C:\\NAV\\CACHE\\FAT.DB";
  s.run = std::make_unique<cacheindex::ScanRun>(s.app, s.app.settings, s.app.cmdline, "h");
  ASSERT_EQ(s.run->FatFile().OpenRead(s.app.env, "C:\\NAV\\CACHE\\FAT.DB"), 0);
  ASSERT_EQ(s.run->Page.Open(scan_testing::kPage), 0);
  ASSERT_TRUE(s.table.Allocate());
  cacheindex::ScanCacheIndex(s.app, *s.run, s.table, s.lines, s.count);
  s.run->Page.Close();
  EXPECT_EQ(s.Names(), (Names{"M0000001.HTM"}));
  EXPECT_EQ(s.count, 2);
  EXPECT_EQ(s.Page(), "\r\n<LI><A HREF=\"" + a151 + "\"> </A>");
}

TEST(ScanTable, BeyondThe3000thEntryLinesGoStraightIntoThePageAndStillCount) {
  for (bool save_mode : {false, true}) {
    CacheRunWorld s;
    // Entries 0 to 2999 fill slots 1 to 3000, which is why slot 3000 holds p2999; the last three,
    // p3000 to p3002, find no room.
    for (unsigned i = 0; i < 3003; ++i) {
      std::string url = "http://s.example.com/p" + std::to_string(i) + ".html";
      s.Add(url, navfixture::CacheNameFor(i, url), "text/html", "x");
    }
    // Letter l selects save mode, for which Prepare opens no page. The three surplus entries then
    // have nowhere to go but still raise the count to 3003.
    s.Scan(save_mode ? "hl" : "h");
    EXPECT_EQ(s.table.Count(), 3000);
    EXPECT_EQ(s.count, 3003);
    EXPECT_EQ(s.table[3000].address.str(), "http://s.example.com/p2999.html");
    if (!save_mode) {
      EXPECT_EQ(s.Page(),
                "\r\n<LI><A HREF=\"http://s.example.com/p3000.html\"> </A>"
                "\r\n<LI><A HREF=\"http://s.example.com/p3001.html\"> </A>"
                "\r\n<LI><A HREF=\"http://s.example.com/p3002.html\"> </A>");
    } else {
      EXPECT_FALSE(s.w.Exists(scan_testing::kPage));  // nothing written in save mode
    }
  }
}

TEST(ScanProgress, EveryTenthNewEntryShowsTheCountAndTracesAHashEach) {
  CacheRunWorld s;
  for (int i = 1; i <= 10; ++i) {
    s.Add("http://a.example.com/" + std::to_string(i), "M00000" + std::to_string(10 + i));
  }
  // The count still stands at 10 here, a multiple of ten. If progress were shown after every
  // record and not only after a new entry, "found links: 10" would appear twice.
  s.Add("http://a.example.com/10", "M0000020");  // a duplicate after the 10th: no new line
  for (int i = 11; i <= 23; ++i) {
    s.Add("http://a.example.com/" + std::to_string(i), "M00000" + std::to_string(10 + i));
  }
  std::FILE* out = std::tmpfile();
  s.app.trace.SetOutput(out);
  s.app.wait.Show();
  s.Scan("h!");
  s.app.trace.SetOutput(nullptr);
  EXPECT_EQ(s.count, 23);
  std::vector<std::string> found;
  // Other steps may report progress as well, so only the scan's own lines are compared.
  for (const std::string& p : s.w.ui.progress) {
    if (p.find("found links") != std::string::npos) found.push_back(p);
  }
  EXPECT_EQ(found, (std::vector<std::string>{"paint||found links: 10", "paint||found links: 20"}));
  std::rewind(out);
  // Room for 64 bytes, well over the 23 expected, so that a mark for the duplicate would not be
  // cut off unseen.
  std::string trace(64, '\0');
  trace.resize(std::fread(trace.data(), 1, trace.size(), out));
  std::fclose(out);
  EXPECT_EQ(trace, std::string(23, '#'));
}

TEST(ScanTable, AnEmptyOrForeignFatDbGivesNothing) {
  for (std::string bytes : {std::string(), std::string(100000, 'M'), std::string(5000, '\0'),
                            std::string(3000, 'M') + std::string(3000, '0')}) {
    CacheRunWorld s;
    s.w.WriteFile("C:\\NAV\\CACHE\\FAT.DB", bytes);
    s.run = std::make_unique<cacheindex::ScanRun>(s.app, s.app.settings, s.app.cmdline, "hfgp");
    ASSERT_EQ(s.run->FatFile().OpenRead(s.app.env, "C:\\NAV\\CACHE\\FAT.DB"), 0);
    ASSERT_TRUE(s.table.Allocate());
    cacheindex::ScanCacheIndex(s.app, *s.run, s.table, s.lines, s.count);
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.table.Count(), 0);
  }
}

}  // namespace
