// The link bars between the program's pages.
#include "pages/link_bar.h"

#include <gtest/gtest.h>

namespace {

// Compares each bar with its exact HTML, line ends included, so a changed blank or tag fails. The
// folder argument ends up in a file URL, with the drive colon as a bar and backslashes as slashes.
TEST(LinkBars, CacheIndexAndBookmarkListLinkToEachOther) {
  EXPECT_EQ(pages::CacheIndexLinkBar("C:\\NETSCAPE\\"),
            "<A HREF=\"webguide.htm\"><IMG alt=\"Guide\" src=\"surfkico.gif\"> Guide</A> see \r\n"
            "<A HREF=\"file:///C|/NETSCAPE/cookies.txt\"> Cookies </A> see \r\n"
            "<A HREF=\"saved.htm\"> Saved dir. </A> see \r\n"
            "<A HREF=\"booklist.htm\"> Bookmark List </A> \r\n");
  EXPECT_EQ(pages::BookmarkListLinkBar("D:\\NAV\\"),
            "<A HREF=\"webguide.htm\"><IMG src=\"surfkico.gif\"> Guide</A> see \r\n"
            "<A HREF=\"file:///D|/NAV/cookies.txt\"> Cookies </A> see \r\n"
            "<A HREF=\"saved.htm\"> Saved dir. </A> see \r\n"
            "<A HREF=\"cache.htm\"> Cache Index </A> \r\n");
  // The link climbs one folder, while the picture is looked for beside the page.
  EXPECT_EQ(pages::SaveIndexBackLink(),
            "<p><IMG SRC=\"surfkico.gif\"> <A HREF=\"../saved.htm\"> All saved dir.</A>");
}

}  // namespace
