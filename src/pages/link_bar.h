// The bars of links from each generated page to the program's other pages.
#pragma once

#include <string>
#include <string_view>

namespace pages {

// The bar of links to the program's other pages. navigator_dir ends with a
// backslash; its cookies.txt is linked as a file URL.
std::string CacheIndexLinkBar(const std::string& navigator_dir);
std::string BookmarkListLinkBar(const std::string& navigator_dir);
// The icon and the link back to SAVED.HTM on a save index page (one level
// below the program's folder).
std::string_view SaveIndexBackLink();

}  // namespace pages
