#include "navigator/offer_page.h"

#include "navigator/transfer.h"
#include "pages/page_links.h"
#include "shell/app.h"
#include "shell/settings.h"
#include "shell/strings.h"
#include "shell/ui.h"

namespace navigator {

void HandOverPage(shell::App& app, const std::string& path) {
  if (shell::HasLetter(app, 'y')) {
    TransferDDE(app, path);
  } else {
    RunNavigator(app, path);
  }
}

void OfferPage(shell::App& app, int answer, const std::string& path, bool host_link) {
  if (answer == shell::IdYes) {
    HandOverPage(app, path);
  } else if (answer == shell::IdNo) {
    app.clipboard.SetText(pages::LinksFor(host_link, app.env, app.settings.ProgramDir).File(path));
  }
}

}  // namespace navigator
