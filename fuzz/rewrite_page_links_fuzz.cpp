// Fuzz target for the link rewriting of one saved page. Each input is a page;
// its first byte picks the page's URL, the reload line and whether links that
// are not swapped keep working as web addresses. A few URLs resolve to local
// names, so swaps (with the "*" mark) happen too. Checks per input:
//  - no crash, no hang;
//  - each link is decided once: never more decisions than "=" bytes;
//  - read block by block (as a saved page is), the page rewrites to the same
//    bytes as read whole (-max_len above 16384 crosses block edges);
//  - with every link kept, no byte is made up: the rewrite without its line
//    ends and its one address line is no longer than the page without its
//    line ends.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "saving/link_rewrite.h"
#include "saving/web_address.h"

namespace {

constexpr const char* kUrls[] = {
    "http://www.w3.org/Library/User/Architecture/Overview.html",
    "http://s.org/",
    "http://s.org",
    "ftp://f.net/pub/a/b/c/",
    "gopher://g.edu:70/1/x",
    "nohost",
};

const std::map<std::string, std::string>& LocalNames() {
  static const std::map<std::string, std::string> names = {
      {"http://www.w3.org/Library/User/Architecture/Alert.html", "Alert.htm"},
      {"http://www.w3.org/Icons/32x32/caution.gif", "caution.gif"},
      {"http://s.org/x.htm", "x0b.htm"},
      {"http://s.org/index.html", "index0.htm"},
  };
  return names;
}

size_t WithoutLineEnds(std::string_view s) {
  size_t n = 0;
  for (char c : s) n += c != '\r' && c != '\n';
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t pick = data[0];
  const std::string_view page(reinterpret_cast<const char*>(data + 1), size - 1);
  const saving::PageAddress address =
      saving::PageAddressOf(kUrls[pick % (sizeof kUrls / sizeof kUrls[0])]);
  const bool reload = (pick & 0x40) != 0;
  const bool keep_working = (pick & 0x80) != 0;

  size_t decisions = 0;
  saving::LinkDecision decide = [&](const std::string& link, const std::string& resolved) {
    ++decisions;
    auto found = LocalNames().find(resolved);
    if (found != LocalNames().end())
      return saving::LinkChange{saving::LinkChange::kLocal, found->second};
    if (keep_working) {
      std::string web = saving::WorkingLink(address.url, link);
      if (!web.empty()) return saving::LinkChange{saving::LinkChange::kReplace, web};
    }
    return saving::LinkChange{};
  };
  const std::string whole = saving::RewritePageLinks(page, address, reload, decide);
  size_t equals = 0;
  for (char c : page) equals += c == '=';
  if (decisions > equals) std::abort();

  // Read block by block, the page rewrites to the same bytes.
  size_t read = 0;
  saving::ChunkReader reader([&](char* buffer, long count) {
    const size_t take = std::min(page.size() - read, static_cast<size_t>(count));
    page.copy(buffer, take, read);
    read += take;
    return static_cast<long>(take);
  });
  std::string streamed;
  saving::RewritePageLinks(reader, address, reload, decide,
                           [&](std::string_view bytes) { streamed += bytes; });
  if (streamed != whole) std::abort();

  saving::LinkDecision keep = [](const std::string&, const std::string&) {
    return saving::LinkChange{};
  };
  const std::string kept = saving::RewritePageLinks(page, address, reload, keep);
  const size_t line = saving::AddressLine(address.url, reload).size();
  if (WithoutLineEnds(kept) > WithoutLineEnds(page) + line) std::abort();
  return 0;
}
