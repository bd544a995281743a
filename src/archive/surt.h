// The key a CDXJ index sorts and searches by (the "SURT" form of an address):
// for http and https, a leading "www" label dropped, the whole lower-cased,
// the host's labels reversed and joined by commas, a port that is not the
// scheme's own, ")", the path with its dot segments resolved, and the query's
// parts in sorted order; the fragment left off. Any other address, and one
// whose host cannot be read, is its own key. This is the form the replay
// tools compute for the address they look up, so the two have to agree.
#pragma once

#include <string>
#include <string_view>

namespace archive {

std::string SurtKey(std::string_view address);

}  // namespace archive
