// The view of the main window (TMainWin): the menu, the product picture, the
// four buttons on the green gradient. Every menu entry and button calls its
// handler on the form through the application's error handler; the view
// decides nothing itself.
#pragma once

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <functional>
#include <map>
#include <string>

#include "forms/main_win.h"
#include "shell/app.h"

namespace gui {

// The product picture for a screen of this pixel ratio: above 1 the one drawn
// at twice the size, so that it stays sharp where the rest is drawn sharp.
QPixmap ProductPicture(qreal ratio);

// The client area: paints the form's gradient bands behind the controls.
class MainClient : public QWidget {
 public:
  explicit MainClient(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class MainView : public QMainWindow {
 public:
  MainView(shell::App& app, forms::TMainWin& form, QWidget* parent = nullptr);
  ~MainView() override;

  MainClient* client() const { return client_; }
  QLabel* picture() const { return picture_; }
  // A control or menu entry by its name on the form ("ScanCacheButton",
  // "ScanCache1"); null when there is none.
  QPushButton* button(const std::string& name) const;
  QAction* action(const std::string& name) const;

  // Called once the window has closed (the program then ends).
  std::function<void()> on_closed;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Runs a handler of the form, one at a time, and closes the window when the
  // handler closed the form.
  void Run(void (forms::TMainWin::*handler)());
  void ShowHelpContext(int context);

  shell::App& app_;
  forms::TMainWin& form_;
  MainClient* client_;
  QLabel* picture_;
  std::map<std::string, QPushButton*> buttons_;
  std::map<std::string, QAction*> actions_;
  bool busy_ = false;
  // A close asked for while a command ran; done when the command returns.
  bool close_pending_ = false;
};

}  // namespace gui
