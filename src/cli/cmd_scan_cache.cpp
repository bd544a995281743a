// scan-cache: the Go menu's "Scan &Cache" entry. As the menu entry (not the button),
// option letter z does not close the window early. --exact reads FAT.DB as the
// database file it is for this run (run letter E), whatever the options say.
#include "cli/commands.h"

namespace cli {
namespace {

CommandRegistrar command("scan-cache", "[--exact]", [](CommandContext& ctx) {
  for (const std::string& option : ctx.options) {
    if (option != "--exact") return UsageError("scan-cache takes only --exact");
  }
  if (!ctx.options.empty()) AddRunLetters(ctx, "e");
  ctx.main_win.ScanCache1Click();
  return 0;
});

}  // namespace
}  // namespace cli
