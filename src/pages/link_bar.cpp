/*
 * Builds HTML fragments in which the program's own pages are linked by relative names. The two
 * bars therefore work only on pages in the same folder as their targets, while the back link
 * climbs one level.
 */
#include "pages/link_bar.h"

#include "pages/join.h"
#include "shell/strings.h"

namespace pages {

namespace {

// The folder and file name are joined without a separator: "C:\NS\" gives "C:\NS\cookies.txt", but
// "C:\NS" would give "C:\NScookies.txt".
std::string CommonLinks(const std::string& navigator_dir) {
  return Join({"<A HREF=\"", shell::PathToFileUrl(navigator_dir + "cookies.txt"),
               "\"> Cookies </A> see ", "\r\n", "<A HREF=\"saved.htm\"> Saved dir. </A> see ",
               "\r\n"});
}

}  // namespace

std::string CacheIndexLinkBar(const std::string& navigator_dir) {
  return Join(
      {"<A HREF=\"webguide.htm\"><IMG alt=\"Guide\" src=\"surfkico.gif\"> Guide</A> see \r\n",
       CommonLinks(navigator_dir), "<A HREF=\"booklist.htm\"> Bookmark List </A> \r\n"});
}

std::string BookmarkListLinkBar(const std::string& navigator_dir) {
  return Join({"<A HREF=\"webguide.htm\"><IMG src=\"surfkico.gif\"> Guide</A> see \r\n",
               CommonLinks(navigator_dir), "<A HREF=\"cache.htm\"> Cache Index </A> ", "\r\n"});
}

// The view refers to a string literal, so it stays valid after the return.
std::string_view SaveIndexBackLink() {
  return "<p><IMG SRC=\"surfkico.gif\"> <A HREF=\"../saved.htm\"> All saved dir.</A>";
}

}  // namespace pages
