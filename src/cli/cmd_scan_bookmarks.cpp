// scan-bookmarks: the "Scan Bookmarks" menu entry of the main window.
#include "cli/commands.h"

namespace cli {
namespace {

CommandRegistrar scan_bookmarks("scan-bookmarks", "", [](CommandContext& ctx) {
  if (!ctx.options.empty()) return UsageError("scan-bookmarks takes no options");
  ctx.main_win.ScanBookmarks1Click();
  return 0;
});

}  // namespace
}  // namespace cli
