// scan-cache: the Go menu's "Scan &Cache" entry. As the menu entry (not the button),
// option letter z does not close the window early. --exact reads FAT.DB as the
// database file it is for this run (run letter E), whatever the options say;
// --host-links writes the page's file addresses as this computer's browsers
// open them (run letter Q); --report FILE writes the records report to FILE
// and prints its summary line.
#include "cli/commands.h"

namespace cli {

int ScanCacheCommand(CommandContext& ctx) {
  std::string report;
  for (size_t i = 0; i < ctx.options.size(); ++i) {
    const std::string& option = ctx.options[i];
    if (option == "--exact") {
      AddRunLetters(ctx, "e");
    } else if (option == "--host-links") {
      AddRunLetters(ctx, "q");
    } else if (option == "--report" && i + 1 < ctx.options.size() && !ctx.options[i + 1].empty()) {
      report = ctx.options[++i];
    } else {
      return UsageError(
          "scan-cache takes only --exact, --host-links and --report "
          "FILE");
    }
  }
  ctx.main_win.RecordsReport = {report, ""};
  ctx.main_win.ScanCache1Click();
  PrintRecordsSummary(ctx.main_win.RecordsReport);
  ctx.main_win.RecordsReport = {};
  return 0;
}

}  // namespace cli
