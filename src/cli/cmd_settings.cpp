// save-options and restore-defaults: the Options menu entries that need no dialog.
#include "cli/commands.h"

namespace cli {
namespace {

int NoOptions(CommandContext& ctx, const char* name) {
  if (!ctx.options.empty()) return UsageError(std::string(name) + " takes no options");
  return 0;
}

}  // namespace

int SaveOptionsCommand(CommandContext& ctx) {
  if (int rc = NoOptions(ctx, "save-options")) return rc;
  ctx.main_win.SaveOptions1Click();
  return 0;
}

int RestoreDefaultsCommand(CommandContext& ctx) {
  if (int rc = NoOptions(ctx, "restore-defaults")) return rc;
  ctx.main_win.RestoreDefaults1Click();
  return 0;
}

}  // namespace cli
