#include "shell/wait_dlg.h"

namespace shell {

void TWaitDlg::Show() {
  Visible = true;
  // Activation empties the detail lines before the window is first drawn, so
  // a second showing never flashes the texts of the run before.
  FormActivate();
  ui_.ShowProgress(*this);
  Repaint();
}

void TWaitDlg::Close() {
  if (!Visible) return;
  FormClose();
  Visible = false;
  ui_.HideProgress(*this);
}

void TWaitDlg::Repaint() {
  if (Visible) ui_.RepaintProgress(*this);
}

void TWaitDlg::SetLine(int label, const std::string& text) {
  (label == 2 ? Label2 : Label3).Caption = text;
  Repaint();
}

void TWaitDlg::FormActivate() {
  ui_.SetCursor(Cursor::HourGlass);
  Label2.Caption.clear();
  Label3.Caption.clear();
}

void TWaitDlg::FormClose() { ui_.SetCursor(Cursor::Default); }

}  // namespace shell
