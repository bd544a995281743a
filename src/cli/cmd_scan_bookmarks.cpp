// scan-bookmarks: the "Scan Bookmarks" menu entry of the main window.
// --host-links writes the list's file addresses as this computer's browsers
// open them (run letter Q).
#include "cli/commands.h"

namespace cli {

int ScanBookmarksCommand(CommandContext& ctx) {
  for (const std::string& option : ctx.options) {
    if (option != "--host-links") return UsageError("scan-bookmarks takes only --host-links");
    AddRunLetters(ctx, "q");
  }
  ctx.main_win.ScanBookmarks1Click();
  return 0;
}

}  // namespace cli
