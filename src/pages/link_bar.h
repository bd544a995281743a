// The bars of links from each generated page to the program's other pages.
#pragma once

#include <string>

#include "pages/page_links.h"

namespace pages {

// The bar of links to the program's other pages. navigator_dir ends with a
// backslash; its cookies.txt is linked as a file URL. links: how the page
// names files (Navigator's links unless host links are asked for).
std::string CacheIndexLinkBar(const std::string& navigator_dir, const PageLinks& links = {});
std::string BookmarkListLinkBar(const std::string& navigator_dir, const PageLinks& links = {});
// The icon and the link back to SAVED.HTM on a save index page (one level
// below the program's folder).
std::string SaveIndexBackLink(const PageLinks& links = {});

}  // namespace pages
