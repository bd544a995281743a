// about: the Help menu's "&About ..." entry: the about box's texts on stdout.
#include "cli/commands.h"

namespace cli {

int AboutCommand(CommandContext& ctx) {
  if (!ctx.options.empty()) return UsageError("about takes no options");
  ctx.main_win.AboutSurfkeep1Click();
  return 0;
}

}  // namespace cli
