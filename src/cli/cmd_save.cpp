// save and view-saved: the Go menu's "Save &Pages" entry, with the save
// dialog filled from the command's options and "&Do it!" pressed, and "View
// &Saved pages".
//
//   save ADDRESS [--dir NAME] [--move|--delete] [--follow] [--delete-existing] [--keep-links]
//        [--exact] [--host-links] [--report FILE]
//   view-saved [--host-links]
//
// --host-links writes the pages' file addresses as this computer's browsers
// open them (run letter Q); --report FILE writes the records report to FILE
// and prints its summary line.
#include "cli/commands.h"

namespace cli {
namespace {

struct SaveChoices {
  std::string address;
  std::string dir;
  bool dir_given = false;
  bool move = false;
  bool remove = false;
  bool follow = false;
  bool delete_existing = false;
  bool keep_links = false;
  bool exact = false;
  bool host_links = false;
  std::string report;  // the records report's file, for --report
};

// Returns an empty text, or the usage error.
std::string ParseSave(const std::vector<std::string>& words, SaveChoices& c) {
  bool address_given = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w == "--dir") {
      if (i + 1 >= words.size()) return "--dir needs a name";
      c.dir = words[++i];
      c.dir_given = true;
    } else if (w == "--move") {
      c.move = true;
    } else if (w == "--delete") {
      c.remove = true;
    } else if (w == "--follow") {
      c.follow = true;
    } else if (w == "--delete-existing") {
      c.delete_existing = true;
    } else if (w == "--keep-links") {
      c.keep_links = true;
    } else if (w == "--exact") {
      c.exact = true;
    } else if (w == "--host-links") {
      c.host_links = true;
    } else if (w == "--report") {
      if (i + 1 >= words.size() || words[i + 1].empty()) return "--report needs a file name";
      c.report = words[++i];
    } else if (!address_given && (w.empty() || w[0] != '-' || w == "-")) {
      c.address = w;
      address_given = true;
    } else {
      return "save: unknown option " + w;
    }
  }
  if (!address_given) return "save needs an address";
  if (c.move && c.remove) return "save takes --move or --delete, not both";
  return {};
}

}  // namespace

int SaveCommand(CommandContext& ctx) {
  SaveChoices c;
  if (std::string error = ParseSave(ctx.options, c); !error.empty()) return UsageError(error);
  forms::TSaveDlg& dlg = ctx.main_win.SaveDlg;
  dlg.RunModal = [&c](forms::TSaveDlg& d) {
    d.TypeAddress(c.address);
    d.AddrLineExit();
    if (c.dir_given) d.DirLine.Text = c.dir;
    if (c.move) d.Choose(&forms::TSaveDlg::MoveButton);
    if (c.remove) d.Choose(&forms::TSaveDlg::DeleteButton);
    d.FollowBox.Checked = c.follow;
    d.DelExistBox.Checked = c.delete_existing;
    d.DoSaveButtonClick();
  };
  // "keep links working" (option letter k) for this run only: the stored
  // options stay as they were.
  dlg.KeepLinks = c.keep_links;
  // The exact reading of FAT.DB for this run (run letter E).
  if (c.exact) AddRunLetters(ctx, "e");
  if (c.host_links) AddRunLetters(ctx, "q");
  dlg.RecordsReport = {c.report, ""};
  ctx.main_win.SavePages1Click();
  PrintRecordsSummary(dlg.RecordsReport);
  dlg.KeepLinks = false;
  dlg.RecordsReport = {};
  dlg.RunModal = nullptr;
  return 0;
}

int ViewSavedCommand(CommandContext& ctx) {
  for (const std::string& option : ctx.options) {
    if (option != "--host-links") return UsageError("view-saved takes only --host-links");
    AddRunLetters(ctx, "q");
  }
  ctx.main_win.ViewSavedPagesClick();
  return 0;
}

}  // namespace cli
