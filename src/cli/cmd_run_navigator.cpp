// run-navigator: the Go menu's "Run &Navigator" entry: the cache check put back,
// then Navigator started on its own start page.
#include "cli/commands.h"

namespace cli {

int RunNavigatorCommand(CommandContext& ctx) {
  if (!ctx.options.empty()) return UsageError("run-navigator takes no options");
  ctx.main_win.RunNavigator1Click();
  return 0;
}

}  // namespace cli
