// The file addresses of the generated pages: Navigator's as given, and with
// host links the host file URLs, percent-encoded, for the same files.
#include "pages/page_links.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "pages/link_bar.h"
#include "support/test_world.h"
#include "win/paths/env.h"

namespace {

namespace fs = std::filesystem;

TEST(PageLinks, NavigatorsLinksAreAsGivenHostLinksNameTheSameFileOnTheHost) {
  testing_support::TestWorld w;
  w.WriteFile("C:\\SURFKEEP\\saved.htm", "x");
  // The folder name holds a space, a percent sign and a hash, which have to be encoded in a URL:
  // "MY 100%#.H" becomes "MY%20100%25%23.H". A bare hash would start a fragment and cut the path
  // short.
  fs::create_directories(w.env.ToHost("C:\\SURFKEEP\\MY 100%#.H"));
  const std::string c = "file://" + fs::canonical(w.env.ToHost("C:\\")).string();
  const pages::PageLinks navigator;
  // The second argument is the folder that relative links start from: "../SAVED.HTM" climbs from
  // MY 100%#.H to SURFKEEP.
  const pages::PageLinks host(w.env, "C:\\SURFKEEP\\MY 100%#.H\\");
  struct Case {
    std::string relative_or_path;
    bool relative;
    std::string navigator, host;
  };
  const Case cases[] = {
      // Found case-blind, so the link has the spelling on disk.
      {"../SAVED.HTM", true, "../SAVED.HTM", c + "/SURFKEEP/saved.htm"},
      {"_INDEX0a.HTM", true, "_INDEX0a.HTM", c + "/SURFKEEP/MY%20100%25%23.H/_INDEX0a.HTM"},
      {"C:\\NETSCAPE\\cookies.txt", false, "file:///C|/NETSCAPE/cookies.txt",
       c + "/NETSCAPE/cookies.txt"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.relative_or_path);
    if (k.relative) {
      EXPECT_EQ(navigator.Relative(k.relative_or_path), k.navigator);
      EXPECT_EQ(host.Relative(k.relative_or_path), k.host);
    } else {
      // File takes a full DOS path, which does not depend on the page's folder.
      EXPECT_EQ(navigator.File(k.relative_or_path), k.navigator);
      EXPECT_EQ(host.File(k.relative_or_path), k.host);
    }
  }
  // Addresses copied from elsewhere: only a DOS file URL changes.
  EXPECT_EQ(host.Address("file:///C|/MYDOCS/TRIP.HTM"), c + "/MYDOCS/TRIP.HTM");
  // The space stays as it is: an address that is not a DOS file URL is not even percent-encoded.
  EXPECT_EQ(host.Address("http://www.example.com/a b"), "http://www.example.com/a b");
  EXPECT_EQ(navigator.Address("file:///C|/MYDOCS/TRIP.HTM"), "file:///C|/MYDOCS/TRIP.HTM");
}

TEST(PageLinks, LinkBarsWithHostLinksHoldNoNavigatorAddress) {
  testing_support::TestWorld w;
  const pages::PageLinks host(w.env, "C:\\SURFKEEP\\");
  const std::string c = "file://" + fs::canonical(w.env.ToHost("C:\\")).string();
  EXPECT_EQ(
      pages::CacheIndexLinkBar("C:\\NETSCAPE\\", host),
      "<A HREF=\"" + c +
          "/SURFKEEP/webguide.htm\"><IMG alt=\"Guide\" src=\"surfkico.gif\"> Guide</A> see \r\n"
          "<A HREF=\"" +
          c + "/NETSCAPE/cookies.txt\"> Cookies </A> see \r\n<A HREF=\"" + c +
          "/SURFKEEP/saved.htm\"> Saved dir. </A> see \r\n<A HREF=\"" + c +
          "/SURFKEEP/booklist.htm\"> Bookmark List </A> \r\n");
  // This page lies one folder deeper than the one above, yet its link to saved.htm comes out the
  // same, since a host link is absolute. The picture keeps its bare name in both bars, so it is
  // looked for beside each page.
  const pages::PageLinks local(w.env, "C:\\SURFKEEP\\LOCAL.H\\");
  EXPECT_EQ(pages::SaveIndexBackLink(local), "<p><IMG SRC=\"surfkico.gif\"> <A HREF=\"" + c +
                                                 "/SURFKEEP/saved.htm\"> All saved dir.</A>");
}

}  // namespace
