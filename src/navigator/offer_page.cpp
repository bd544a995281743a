/*
 * Turns the answer about a page into a hand-over to Navigator or a link on the clipboard. Option
 * letter y is read at each hand-over: once TransferDDE has removed it after a failed link, the
 * next page starts the program instead, unless the letter is set again.
 */
#include "navigator/offer_page.h"

#include "navigator/transfer.h"
#include "pages/page_links.h"
#include "shell/services.h"
#include "shell/settings.h"
#include "shell/strings.h"
#include "shell/ui.h"
#include "win/stores/clipboard.h"

namespace navigator {

void HandOverPage(shell::Services& services, shell::Settings& settings, const std::string& path) {
  if (shell::HasLetter(settings, 'y')) {
    TransferDDE(services, settings, path);
  } else {
    RunNavigator(services, settings, path);
  }
}

void OfferPage(shell::Services& services, shell::Settings& settings, int answer,
               const std::string& path, bool host_link) {
  if (answer == shell::IdYes) {
    HandOverPage(services, settings, path);
  } else if (answer == shell::IdNo) {
    services.clipboard.SetText(
        pages::LinksFor(host_link, services.env, services.ProgramDir).File(path));
  }
}

}  // namespace navigator
