// The progress window (form "WaitDlg", unit waitU): shown while a long command
// runs, with two detail lines that the command sets and repaints itself.
#pragma once

#include <string>

#include "shell/controls.h"
#include "shell/ui.h"

namespace shell {

class TWaitDlg {
 public:
  explicit TWaitDlg(Ui& ui) : ui_(ui) {}

  static constexpr const char* kCaption = "Surfkeep";
  static constexpr int kClientWidth = 427;
  static constexpr int kClientHeight = 214;

  TLabel Label1{16, 36, 393, 36, 30, "Please wait !"};
  TLabel Label2{25, 101, 376, 28, 23, "..."};  // what is being done
  TLabel Label3{26, 157, 376, 28, 17, "..."};  // the step within it
  bool Visible = false;

  // Show: the window appears and is activated (FormActivate).
  void Show();
  // Close: FormClose, then the window is hidden.
  void Close();
  // Draws the window at once with its current labels.
  void Repaint();
  // Sets a detail line (2 or 3) and repaints.
  void SetLine(int label, const std::string& text);

  // Event handlers.
  void FormActivate();
  void FormClose();

 private:
  Ui& ui_;
};

}  // namespace shell
