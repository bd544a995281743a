// The about box (form "AboutBox", unit AboutU): the product line, the version
// line and an "&Ok" button that also answers Escape. Shown modally from the
// main window's "&About ..." entry.
#pragma once

#include <functional>
#include <string>

#include "shell/controls.h"

namespace forms {

class TAboutBox {
 public:
  static constexpr const char* kCaption = "About";
  static constexpr int kClientWidth = 309;
  static constexpr int kClientHeight = 225;

  // Black, 19 pixels, centred in its label.
  shell::TLabel ProductName{23, 20, 261, 23, 19, "Surfkeep 32 ver.  5.00"};
  // Centred below it; the label spans the middle of the box.
  shell::TLabel Version{100, 52, 109, 16, 13, "32 bit version"};
  shell::TButton OkButton{117, 176, 75, 29, "&Ok"};  // also Escape

  bool Visible = false;

  // How the front end runs the box modally: called by ShowModal with the box
  // visible, returns once the box closed. Without one, ShowModal returns at
  // once (nothing to wait for).
  std::function<void(TAboutBox&)> RunModal;

  // Shows the box and returns when it is closed.
  void ShowModal();
  // "&Ok" or Escape: the box closes.
  void OkButtonClick();

  // The box's texts as a front end without windows prints them.
  std::string Text() const;
};

}  // namespace forms
