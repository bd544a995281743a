#include "shell/wait_dlg.h"

namespace shell {

void TWaitDlg::Show() {
  Visible = true;
  ui_.ShowProgress(*this);
  FormActivate();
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
