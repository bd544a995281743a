// Standard resolution of relative references against a base URL (the
// algorithm of RFC 3986), for links that are to keep working on the web after
// a save.
#pragma once

#include <string>
#include <string_view>

namespace saving {

// True when ref begins with a scheme ("http:", "mailto:", "javascript:" ...).
bool HasScheme(std::string_view ref);

// ref resolved against base: scheme, authority, path (dot segments removed),
// query and fragment as the standard's algorithm gives them.
std::string ResolveReference(std::string_view base, std::string_view ref);

// The web address a link that was not swapped keeps working by: the resolved
// URL for a relative reference; empty when the link is to stay as it is (an
// absolute URL, a fragment of the page itself, or an empty link). A link in
// single quotes is resolved inside them.
std::string WorkingLink(std::string_view page_url, std::string_view link);

}  // namespace saving
