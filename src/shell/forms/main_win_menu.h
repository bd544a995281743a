// The main window's menu (MainMenu1) as data: every entry with its caption
// ("&" marks the underlined key), shortcut, help context and handler, in the
// order the menus show them. Separators have no caption text but "-".
#pragma once

#include <span>

#include "shell/forms/main_win.h"

namespace shell {

struct MenuEntry {
  const char* Menu;      // "&Go", "&Options", "&Help"
  const char* Name;      // the entry's control name
  const char* Caption;   // "-" for a separator line
  const char* Shortcut;  // "F5", or "" for none
  int HelpContext;
  void (TMainWin::*Handler)();  // null for a separator
};

std::span<const MenuEntry> MainMenuEntries();

}  // namespace shell
