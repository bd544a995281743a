// The help window: the shipped HTML help pages in a browser window of their
// own, with links between the topics and back and forward. It opens beside
// the main window (or centred on it when the screen has no room beside it),
// no larger than the screen's available area, and Escape closes it.
#pragma once

#include <QTextBrowser>
#include <QWidget>

#include "win/stores/help.h"

namespace gui {

class HelpWindow : public QWidget, public win::HelpViewer {
 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  void ShowPage(const std::filesystem::path& host_page) override;
  void CloseHelp() override;

  // The window the help opens by; none: where the window manager puts it.
  void SetAnchor(QWidget* window) { anchor_ = window; }

  QTextBrowser* browser() const { return browser_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Shrinks the window where its frame would not fit into its screen's
  // available area (a small screen, a large scale factor), then places it.
  void FitAndPlace();

  QTextBrowser* browser_;
  QWidget* anchor_ = nullptr;
};

}  // namespace gui
