// The main window's design as data: the product picture, the buttons with
// their places, fonts and handlers, and the menu (MainMenu1) with every
// entry's caption ("&" marks the underlined key), shortcut, help context and
// handler, in the order the menus show them. A front end builds its widgets
// from these tables.
#pragma once

#include <span>

#include "forms/main_win.h"

namespace forms {

// The form's own font: MS Sans Serif, 10 pixels.
inline constexpr int kMainWinFontPixels = 10;

// SurfkeepImage1: the product picture, stretched into its place.
struct PictureDesign {
  int Left, Top, Width, Height;
};
inline constexpr PictureDesign kSurfkeepImage1{12, 8, 400, 128};

struct ButtonDesign {
  const char* Name;
  int Left, Top, Width, Height;
  const char* Caption;
  int FontPixels;  // black; the form's font where none is given
  bool Visible;
  void (TMainWin::*Handler)();
};

std::span<const ButtonDesign> MainWinButtons();

struct MenuEntry {
  const char* Menu;      // "&Go", "&Options", "&Help"
  const char* Name;      // the entry's control name
  const char* Caption;   // "-" for a separator line
  const char* Shortcut;  // "F5", or "" for none
  int HelpContext;
  void (TMainWin::*Handler)();  // null for a separator
};

std::span<const MenuEntry> MainMenuEntries();

}  // namespace forms
