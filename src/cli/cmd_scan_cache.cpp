// scan-cache: the Go menu's "Scan &Cache" entry. As the menu entry (not the button),
// option letter z does not close the window early. --exact reads FAT.DB as the
// database file it is for this run (run letter E), whatever the options say;
// --host-links writes the page's file addresses as this computer's browsers
// open them (run letter Q).
#include "cli/commands.h"

namespace cli {
namespace {

CommandRegistrar command("scan-cache", "[--exact] [--host-links]", [](CommandContext& ctx) {
  for (const std::string& option : ctx.options) {
    if (option == "--exact") {
      AddRunLetters(ctx, "e");
    } else if (option == "--host-links") {
      AddRunLetters(ctx, "q");
    } else {
      return UsageError("scan-cache takes only --exact and --host-links");
    }
  }
  ctx.main_win.ScanCache1Click();
  return 0;
});

}  // namespace
}  // namespace cli
