// SetupDialog, the installer's main window made from D_MAIN: the state of its
// controls, its set-up, its handlers, and the installation and uninstall that
// run inside them. A front end draws it and forwards the user's actions.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "setup/progman_link.h"
#include "setup/setup_app.h"

namespace setup {

class TSetupDialog {
 public:
  // The main window's handle in the DDE conversation.
  static constexpr win::HWnd kWindow = 0x0100;

  explicit TSetupDialog(SetupApp& app);
  TSetupDialog(const TSetupDialog&) = delete;
  TSetupDialog& operator=(const TSetupDialog&) = delete;

  // Control texts (the template's texts until changed).
  const std::string& ItemText(int id) const;
  void SetItemText(int id, const std::string& text);
  // What a user's typing does to a field: its text is replaced by text, and
  // in the path field every letter A to Z becomes a to z.
  void TypeIntoField(int id, const std::string& text);
  // The path field's lower-casing of one typed character.
  static char TypedInPathField(char c);

  // The set-up when the window has been created (reads SETUP.INI, ...).
  void SetUp();
  // A button pressed (101, 105, 109, 102).
  void ButtonClicked(int id);
  // Closes the main window: the conversation ends, the program ends.
  void CloseWindow();
  bool Closed() const { return closed_; }
  // One turn of the main window's message loop (DDE messages).
  void RunMessageLoop(int wait_ms = 0) { link_.RunMessageLoop(wait_ms); }

  // The steps, public for the front ends and tests.
  void StartInstallation();
  void Uninstall();
  uint16_t RemoveInstalledFiles(const std::string& install_dir);
  struct Paths {
    std::string SourceDir, TargetDir;
  };
  Paths CheckPaths(const std::string& source_text, const std::string& target_text);
  // True when the directory was made now, false when it existed already.
  bool MakeDirectoryPath(const std::string& path, const std::string& target_dir);
  int CopyPass(const std::string& source_dir, const std::string& target_dir);
  int CopyOneFile(const std::string& source, const std::string& destination);

  ProgmanLink& link() { return link_; }
  IconItemList& items() { return items_; }

  // Told about every text given to a control, and when the window is shown
  // and closed.
  std::function<void(int id, const std::string& text)> on_item_text;
  std::function<void()> on_show;
  std::function<void()> on_close;
  // How long the message loop of a box waits for an outstanding
  // acknowledgement (a box a user reads stays open far longer).
  int box_wait_ms = 0;

  // Copy results besides 0, 2 and 101.
  static constexpr int kSameFile = 1;
  static constexpr int kCloseError = 103;

 private:
  // Runs a handler; an unexpected file error ends the program with the
  // run-time's message.
  void Guarded(const std::function<void()>& handler);
  void ReadSettings();
  // The steps of StartInstallation, in their order.
  void ScriptMaintenance();
  // The path and group texts checked; false after the box that says why (or
  // silently in UninstallMode).
  bool InstallationInputIsValid(const std::string& path_text, const std::string& group_text);
  // The question when the install directory exists: false on No.
  bool InstallOverExistingDirectory(const std::string& target);
  // The first pass over SETUP.MON: the items of the group, the program to
  // offer, the "!" deletions and the directories. target ends with "\".
  void PreparationPass(const std::string& target);
  // The waits, the group question and the group's commands; whether they
  // went out.
  bool MakeMenuGroup(const std::string& group_text, bool new_directory);
  // The closing box and the program offered (or the hint to its icon).
  void FinalDialogs(const std::string& target, bool group_created);
  std::string ScriptDirectory(const std::string& rest, const std::string& base_dir) const;

  SetupApp& app_;
  std::map<int, std::string> texts_;
  IconItemList items_;
  ProgmanLink link_;
  bool closed_ = false;
  std::string run_after_install_;
  uint64_t bytes_copied_ = 0;
  std::unique_ptr<char[]> copy_buffer_;  // one block, taken for a copy pass
};

// Characters that a group name may not hold: they would end or add Program
// Manager commands.
bool GroupNameIsSafe(const std::string& group);

}  // namespace setup
