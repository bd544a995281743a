/*
 * Builds the link rows of generated pages as text. Both bars share CommonLinks and end with a link
 * to each other's page. Link targets go through PageLinks; the icon keeps its bare name, so it
 * must lie beside the page.
 */
#include "pages/link_bar.h"

#include "pages/join.h"

namespace pages {

namespace {

std::string CommonLinks(const std::string& navigator_dir, const PageLinks& links) {
  // No separator is added: "C:\NAV\" gives "C:\NAV\cookies.txt". The temporaries behind Join's
  // views live until the whole return expression is done.
  return Join({"<A HREF=\"", links.File(navigator_dir + "cookies.txt"), "\"> Cookies </A> see ",
               "\r\n", "<A HREF=\"", links.Relative("saved.htm"), "\"> Saved dir. </A> see ",
               "\r\n"});
}

}  // namespace

std::string CacheIndexLinkBar(const std::string& navigator_dir, const PageLinks& links) {
  return Join({"<A HREF=\"", links.Relative("webguide.htm"),
               "\"><IMG alt=\"Guide\" src=\"surfkico.gif\"> Guide</A> see \r\n",
               CommonLinks(navigator_dir, links), "<A HREF=\"", links.Relative("booklist.htm"),
               "\"> Bookmark List </A> \r\n"});
}

std::string BookmarkListLinkBar(const std::string& navigator_dir, const PageLinks& links) {
  return Join({"<A HREF=\"", links.Relative("webguide.htm"),
               "\"><IMG src=\"surfkico.gif\"> Guide</A> see \r\n",
               CommonLinks(navigator_dir, links), "<A HREF=\"", links.Relative("cache.htm"),
               "\"> Cache Index </A> ", "\r\n"});
}

std::string SaveIndexBackLink(const PageLinks& links) {
  return Join({"<p><IMG SRC=\"surfkico.gif\"> <A HREF=\"", links.Relative("../saved.htm"),
               "\"> All saved dir.</A>"});
}

}  // namespace pages
