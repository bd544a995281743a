// The offer of a finished page to Navigator, as the result questions and the
// saved-pages command make it.
#pragma once

#include <string>

namespace shell {
class Services;
struct Settings;
}  // namespace shell

namespace navigator {

// Hands the page to Navigator: by DDE to a running one with option letter y
// (TransferDDE), else by starting Navigator with it (RunNavigator).
void HandOverPage(shell::Services& services, shell::Settings& settings, const std::string& path);

// Acts on the answer to a result question about the page: Yes hands it over
// (HandOverPage), No puts its file URL on the clipboard ("file:///C|/...", or
// with host_link the host file URL a browser of this computer opens), any
// other answer does nothing.
void OfferPage(shell::Services& services, shell::Settings& settings, int answer,
               const std::string& path, bool host_link = false);

}  // namespace navigator
