#include "setup/setup_dialog.h"

#include "setup/boxes.h"
#include "setup/d_main.h"
#include "setup/script.h"
#include "shell/app.h"
#include "win/files/errors.h"
#include "win/paths/ascii.h"
#include "win/paths/env.h"
#include "win/stores/ini_file.h"

namespace setup {

TSetupDialog::TSetupDialog(SetupApp& app) : app_(app), link_(app, kWindow, items_) {
  for (const DialogItem& item : DMain().items) {
    if (item.id > 0) texts_[item.id] = item.text;
  }
  // The function holds this object's address, so the dialog must outlive any box shown through
  // app_.
  app_.box_message_loop = [this] { link_.RunMessageLoop(box_wait_ms); };
}

const std::string& TSetupDialog::ItemText(int id) const {
  // Static, because a reference to it is returned for an unknown id.
  static const std::string kNone;
  auto it = texts_.find(id);
  return it == texts_.end() ? kNone : it->second;
}

void TSetupDialog::SetItemText(int id, const std::string& text) {
  texts_[id] = Cut(text);
  if (on_item_text) on_item_text(id, texts_[id]);
}

// Lower case also lets the script keyword match when it is typed in capitals.
char TSetupDialog::TypedInPathField(char c) { return win::LowerAsciiChar(c); }

void TSetupDialog::TypeIntoField(int id, const std::string& text) {
  std::string typed = text;
  if (id == IdPathField) {
    for (char& c : typed) c = TypedInPathField(c);
  }
  SetItemText(id, typed);
}

void TSetupDialog::ReadSettings() {
  const std::string ini = app_.SetupDir + "SETUP.INI";
  SetupSettings& s = app_.settings;
  auto text = [&](const char* key) {
    return win::GetPrivateProfileString(app_.env, "main", key, "", kIniBuffer, ini);
  };
  s.ApplicName = text("ApplicName");
  s.Def_Path = text("Def_Path");
  SetItemText(IdPathField, s.Def_Path);
  s.Def_Group = text("Def_Group");
  SetItemText(IdGroupField, s.Def_Group);
  s.Head_Text = text("Head_Text");
  s.Cprt_Text = text("Cprt_Text");
  // A missing key gives 0 and thereby UninstallMode.
  s.SpaceNeed = win::GetPrivateProfileInt(app_.env, "main", "SpaceNeed", 0, ini);
}

void TSetupDialog::SetUp() {
  Guarded([&] {
    link_.InitiateProgmanLink();
    // Has to precede the lines below, which show its values, and the UninstallMode test.
    ReadSettings();
    SetItemText(IdStatusLine,
                "Disk space needed (kBytes): " + std::to_string(app_.settings.SpaceNeed));
    SetItemText(IdTitleLine, app_.settings.Head_Text);
    SetItemText(IdNoticeLine,
                app_.settings.Cprt_Text.empty() ? BuiltInNotice() : app_.settings.Cprt_Text);
    app_.WindowsDir = app_.env.FullPath("C:\\WINDOWS");
    if (on_show) on_show();
    if (app_.UninstallMode()) Uninstall();
  });
}

void TSetupDialog::ButtonClicked(int id) {
  if (closed_) return;
  Guarded([&] {
    switch (id) {
      case IdStartButton:
        StartInstallation();
        break;
      case IdReadmeButton:
        RunProgram(app_, "NotePad.Exe", app_.SetupDir + "readme.txt");
        break;
      case IdUninstallButton:
        if (app_.UninstallMode()) Uninstall();
        break;
      case IdExitButton:
        CloseWindow();
        break;
      default:
        break;
    }
  });
}

void TSetupDialog::CloseWindow() {
  if (closed_) return;
  // Set before the calls below, so a repeated or nested close does nothing.
  closed_ = true;
  link_.TerminateProgmanLink();
  if (on_close) on_close();
}

void TSetupDialog::Guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const win::IoError& e) {
    app_.ui.MessageBox("Runtime error " + std::to_string(e.code()) + ": unexpected file error",
                       "SETUP", shell::Icon::Error, shell::Buttons::Ok);
    if (app_.terminate) app_.terminate(1);
    throw shell::ProgramEnded{1};
  }
}

// The name goes unquoted into commands such as [CreateGroup(name)], where a bracket would end the
// command early and a comma would start another argument. An empty name passes.
bool GroupNameIsSafe(const std::string& group) {
  return group.find_first_of("[]()\",") == std::string::npos;
}

}  // namespace setup
