// The uninstall that the installed copy of setup runs: every file its
// SETUP.MON names goes (shared files in the Windows folder only when the
// user agrees), then the script's directories, SETUP.MON itself and the
// install directory when empty, and the Program Manager group.
#include "setup/boxes.h"
#include "setup/d_main.h"
#include "setup/script.h"
#include "setup/setup_dialog.h"
#include "shell/pascal.h"
#include "win/files/errors.h"
#include "win/files/files.h"
#include "win/paths/env.h"

namespace setup {

// After a Yes the handler ends in CloseWindow whatever was found, while a No leaves the window
// open and nothing changed. The count from RemoveInstalledFiles decides what lies between: with
// zero the Program Manager group is left alone.
void TSetupDialog::Uninstall() {
  if (SetupQuestionBox(app_, "Uninstall : " + app_.settings.ApplicName + " ?",
                       shell::Buttons::YesNo) == shell::IdNo) {
    return;
  }
  uint16_t removed = 0;
  const std::string install_dir = Cut(ItemText(IdPathField).substr(0, kIniBuffer - 1));
  const std::string group = Cut(ItemText(IdGroupField).substr(0, kIniBuffer - 1));
  if (install_dir.size() >= 4 && install_dir[1] == ':' && install_dir[2] == '\\') {
    app_.ui.SetCursor(shell::Cursor::HourGlass);
    removed = RemoveInstalledFiles(install_dir);
    SetItemText(IdStatusLine, "REMOVED FILES: " + std::to_string(removed));
    Delay(app_, 500);
  }
  if (removed == 0) {
    ShowBox(app_, "Already  uninstalled.", app_.settings.ApplicName, shell::Icon::Warning,
            shell::Buttons::Ok);
  } else {
    // A group name that would change the commands is not sent.
    if (!group.empty() && GroupNameIsSafe(group)) link_.SendDeleteGroup(group);
    app_.ui.SetCursor(shell::Cursor::HourGlass);
    Delay(app_, 1000);
    ShowBox(app_, "\r\nUNINSTALL IS COMPLETE!", app_.settings.ApplicName, shell::Icon::Information,
            shell::Buttons::Ok);
  }
  CloseWindow();
}

uint16_t TSetupDialog::RemoveInstalledFiles(const std::string& install_dir) {
  uint16_t removed = 0;
  int bar_length = 70;
  std::string bar;
  for (int i = 0; i < 46; ++i) bar += "[]";
  const std::string base = install_dir + "\\";
  win::TextFile script;
  // Without a readable script nothing is deleted, and the 0 makes Uninstall report that the
  // program is gone already.
  if (script.Reset(app_.env, Cut(base + kScriptFile)) != win::kNoError) return 0;
  do {
    std::string line = ReadScriptLine(script);
    bool step = true;
    if (line.size() >= 2) {
      char prefix = line[0];
      std::string name = line.substr(1);
      bool file_line = prefix == '+' || prefix == '-' || prefix == '.' || prefix == '=';
      // A line that names the script itself is passed over: the script is still being read here
      // and is deleted after the loop.
      if (file_line && shell::Pos(kScriptFile, line) == 0) {
        Delay(app_, 50);
        std::string file;
        // With install_dir C:\APP, the line +A.TXT means C:\APP\A.TXT and +\B\A.TXT means
        // C:\B\A.TXT. A line with = is taken from the Windows folder instead.
        if (prefix == '=') {
          file = app_.WindowsDir + "\\" + name;
        } else if (name[0] == '\\') {
          file = install_dir.substr(0, 2) + name;
        } else {
          file = base + name;
        }
        file = Cut(file);
        if (prefix == '=' && SetupQuestionBox(app_, "Remove shared file ?\r\n\r\n" + file,
                                              shell::Buttons::YesNo) == shell::IdNo) {
          step = false;
        } else {
          (void)win::SetFileAttributes(app_.env, file, win::faArchive);
          // Only a successful deletion counts; after a failure the loop goes on with the next
          // line.
          if (win::DeleteFile(app_.env, file) == win::kNoError) ++removed;
        }
      } else if (prefix == '\\') {
        (void)win::RemoveDir(app_.env, ScriptDirectory(name, base));
      }
    }
    if (step) {
      // The bar shrinks from 70 by 10 a step (60, 50, down to 10) and then starts again at 70. A
      // refused shared file does not move it.
      bar_length = bar_length > 10 ? bar_length - 10 : 70;
      if (script.Eof()) bar_length = 0;
      SetItemText(IdProgressLine, bar.substr(0, static_cast<size_t>(bar_length)));
    }
  } while (!script.Eof());
  script.Close();
  if (win::DeleteFile(app_.env, Cut(base + kScriptFile)) == win::kNoError) ++removed;
  // The current directory moves to the drive's root (C:\) first, because a directory in use as the
  // current one may refuse removal.
  if (app_.env.ChDir(install_dir.substr(0, 3)) == win::kNoError) {
    (void)win::RemoveDir(app_.env, install_dir);
  }
  return removed;
}

}  // namespace setup
