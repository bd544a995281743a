// The view of the progress window (TWaitDlg): lime, three centred labels at
// their design places, the hourglass over it. The command that shows it keeps
// the thread busy, so Draw paints it at once.
#pragma once

#include <QLabel>
#include <QWidget>

#include "shell/wait_dlg.h"

namespace gui {

class WaitView : public QWidget {
 public:
  // design: the form, whose label places and fonts the view takes.
  explicit WaitView(const shell::TWaitDlg& design, QWidget* parent = nullptr);

  // Shows the window and returns once it is on the screen.
  void Appear();
  // Raises and activates the shown window and returns once the window system
  // has had it (after a message box, which leaves another window in front).
  void ToFront();
  // Takes the labels' captions from the form and paints the window now.
  void Draw(const shell::TWaitDlg& dlg);

  QLabel* label1() const { return label1_; }
  QLabel* label2() const { return label2_; }
  QLabel* label3() const { return label3_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* label1_;
  QLabel* label2_;
  QLabel* label3_;
};

}  // namespace gui
