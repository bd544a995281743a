// guide: the Help menu's "&Guide in HTML " entry: Navigator started on webguide.htm.
#include "cli/commands.h"

namespace cli {

int GuideCommand(CommandContext& ctx) {
  if (!ctx.options.empty()) return UsageError("guide takes no options");
  ctx.main_win.GuideinHTML1Click();
  return 0;
}

}  // namespace cli
