// scan-cache: the Go menu's "Scan &Cache" entry. As the menu entry (not the button),
// option letter z does not close the window early.
#include "cli/commands.h"

namespace cli {
namespace {

CommandRegistrar command("scan-cache", "", [](CommandContext& ctx) {
  if (!ctx.options.empty()) return UsageError("scan-cache takes no options");
  ctx.main_win.ScanCache1Click();
  return 0;
});

}  // namespace
}  // namespace cli
