// The dialog template D_MAIN of the installer's main window: every control
// with its id, kind, text and place in dialog units, in the template's order
// (also the tab order).
#pragma once

#include <string>
#include <vector>

namespace setup {

enum class ItemKind {
  GreyRect,    // grey filled rectangle
  WhiteFrame,  // white frame (a line one unit thick)
  PushButton,
  Edit,     // one-line edit field with border
  ListBox,  // sorted, hidden
  CentreText,
  LeftText,
  Icon,
};

struct DialogItem {
  int id;
  ItemKind kind;
  std::string text;  // the template's text; the icon's name for an icon
  int x, y, cx, cy;  // dialog units; an icon's size comes from the icon
  bool visible = true;
};

struct DialogTemplate {
  std::string caption;
  std::string window_class;
  int x, y, cx, cy;
  std::vector<DialogItem> items;
};

const DialogTemplate& DMain();

// Control ids.
inline constexpr int IdStartButton = 101;
inline constexpr int IdReadmeButton = 105;
inline constexpr int IdUninstallButton = 109;
inline constexpr int IdExitButton = 102;
inline constexpr int IdPathField = 106;
inline constexpr int IdGroupField = 103;
inline constexpr int IdItemList = 100;
inline constexpr int IdNoticeLine = 154;
inline constexpr int IdTitleLine = 151;
inline constexpr int IdStatusLine = 152;
inline constexpr int IdProgressLine = 159;

// Dialog units to pixels for a font's base units, as Windows converts them:
// horizontal units are a quarter of the average character width, vertical
// ones an eighth of the character height, each rounded as MulDiv rounds.
struct PixelRect {
  int x, y, cx, cy;
};
PixelRect DialogUnitsToPixels(int x, int y, int cx, int cy, int base_x, int base_y);
// The horizontal base unit of a font from the width of the 52 letters
// "A".."Z" "a".."z" set side by side, rounded as Windows rounds it.
int BaseUnitX(int width_of_52_letters);

}  // namespace setup
