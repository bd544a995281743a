// The Qt view of the installer's main dialog D_MAIN: every control of the
// template at its place (dialog units converted for the dialog's font), the
// buttons and edit fields forwarded to TSetupDialog, its texts reflected.
// It holds no logic.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <map>

#include "setup/setup_dialog.h"

namespace gui {

// The path field: every letter A to Z typed becomes a to z.
class LowerCaseEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class SetupView : public QWidget {
 public:
  explicit SetupView(setup::TSetupDialog& dialog, QWidget* parent = nullptr);

  // The dialog's base units for its font.
  int BaseX() const { return base_x_; }
  int BaseY() const { return base_y_; }
  QWidget* Control(int id) const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Build();
  void ShowText(int id, const std::string& text);
  void Press(int id);

  setup::TSetupDialog& dialog_;
  int base_x_ = 8, base_y_ = 16;
  std::map<int, QWidget*> controls_;
  QTimer message_loop_;
};

// The four pictures of the picture panel, drawn by the program.
QPixmap SetupIcon(const std::string& name);

}  // namespace gui
