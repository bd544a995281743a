// The help window: the shipped HTML help pages in a browser window of their
// own, with links between the topics and back and forward.
#pragma once

#include <QTextBrowser>
#include <QWidget>

#include "win/help.h"

namespace gui {

class HelpWindow : public QWidget, public win::HelpViewer {
 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  void ShowPage(const std::filesystem::path& host_page) override;
  void CloseHelp() override;

  QTextBrowser* browser() const { return browser_; }

 private:
  QTextBrowser* browser_;
};

}  // namespace gui
