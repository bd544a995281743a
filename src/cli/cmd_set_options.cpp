// set-options: the Options menu's "&Set options" entry. The dialog opens with
// the stored letters, the letters of --on are checked and those of --off
// unchecked, as clicks would, then "&Ok" (or "&Save" with --save) is pressed.
// The option string that results is printed as "options: LETTERS".
#include <cstdio>
#include <string>

#include "cli/commands.h"

namespace cli {
namespace {

struct Click {
  char letter;
  bool on;
};

}  // namespace

int SetOptionsCommand(CommandContext& ctx) {
  std::vector<Click> clicks;
  bool save = false;
  const std::vector<std::string>& o = ctx.options;
  for (size_t i = 0; i < o.size(); ++i) {
    if (o[i] == "--save") {
      save = true;
      continue;
    }
    if (o[i] != "--on" && o[i] != "--off") return UsageError("unknown set-options option " + o[i]);
    if (i + 1 >= o.size()) return UsageError(o[i] + " needs letters");
    const bool on = o[i] == "--on";
    for (char letter : o[++i]) {
      if (forms::TOptionsDlg::ControlOf(letter) == nullptr) {
        return UsageError(std::string("no option has the letter ") + letter);
      }
      for (const Click& c : clicks) {
        if (c.letter == letter && c.on != on) {
          return UsageError(std::string("letter ") + letter + " is both on and off");
        }
      }
      clicks.push_back({letter, on});
    }
  }
  ctx.main_win.OptionsDlg.RunModal = [&clicks, save](forms::TOptionsDlg& dlg) {
    for (const Click& c : clicks) dlg.SetChecked(*forms::TOptionsDlg::ControlOf(c.letter), c.on);
    if (save) {
      dlg.OptionsSaveButtonClick();
    } else {
      dlg.OptionsOkButtonClick();
    }
  };
  ctx.main_win.SetOptions1Click();
  std::printf("options: %s\n", ctx.app.settings.OptionString.c_str());
  std::fflush(stdout);
  return 0;
}

}  // namespace cli
