// configure: the Options menu's "&Configure" entry. --search presses "Search
// to &Configure"; --fat, --run and --bmf type their paths into the dialog's
// fields (the others keep what the dialog showed) and press "&Save current".
#include <optional>
#include <string>

#include "cli/commands.h"

namespace cli {

int ConfigureCommand(CommandContext& ctx) {
  bool search = false;
  std::optional<std::string> fat, run, bmf;
  const std::vector<std::string>& o = ctx.options;
  for (size_t i = 0; i < o.size(); ++i) {
    if (o[i] == "--search") {
      search = true;
      continue;
    }
    std::optional<std::string>* field = o[i] == "--fat"   ? &fat
                                        : o[i] == "--run" ? &run
                                        : o[i] == "--bmf" ? &bmf
                                                          : nullptr;
    if (field == nullptr) return UsageError("unknown configure option " + o[i]);
    if (i + 1 >= o.size()) return UsageError(o[i] + " needs a path");
    *field = o[++i];
  }
  const bool typed = fat || run || bmf;
  if (search == typed) return UsageError("configure takes --search, or --fat, --run and --bmf");
  ctx.main_win.ConfigureDlg.RunModal = [&](forms::TConfigureDlg& dlg) {
    if (search) {
      dlg.ConfigButtonClick();
      return;
    }
    if (fat) dlg.CacheFatPath.Text = *fat;
    if (run) dlg.NavigatorPath.Text = *run;
    if (bmf) dlg.BookmarkPath.Text = *bmf;
    dlg.AcceptButtonClick();
  };
  ctx.main_win.Configure1Click();
  return 0;
}

}  // namespace cli
