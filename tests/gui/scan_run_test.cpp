// A whole "Scan Cache" through the window on the demo Navigator profile: the
// progress window drawn while the command holds the thread, the result
// question, and the page's host file URL on the desktop clipboard.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>

#include "gui_world.h"
#include "navfixture.h"

namespace {

using gui_testing::GuiWorld;

// Notes the detail line each time the label is painted.
class PaintLog : public QObject {
 public:
  explicit PaintLog(QLabel* label) : label_(label) { label->installEventFilter(this); }
  std::vector<QString> texts;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) texts.push_back(label_->text());
    return false;
  }

 private:
  QLabel* label_;
};

TEST(ScanRun, ScanCacheButtonShowsProgressThenOffersThePage) {
  GuiWorld world;
  navfixture::WriteProfile(world.Host("C:\\NETSCAPE\\CACHE\\FAT.DB").parent_path().parent_path(),
                           navfixture::DemoProfile());
  world.Start();
  gui::GuiProgram& program = world.program();
  program.Show();
  PaintLog line2(program.wait_view()->label2());
  QGuiApplication::clipboard()->clear();

  world.answers.push_back(QMessageBox::No);
  program.main_view()->button("ScanCacheButton")->click();

  EXPECT_NE(std::find(line2.texts.begin(), line2.texts.end(), QStringLiteral("making cache index")),
            line2.texts.end())
      << "the progress window was drawn with its detail line during the scan";
  EXPECT_FALSE(program.wait_view()->isVisible());
  EXPECT_FALSE(program.ui().WaitCursorOn());
  ASSERT_EQ(world.boxes.size(), 1u);
  EXPECT_EQ(world.boxes[0].icon, QMessageBox::Information);
  EXPECT_EQ(world.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_NE(world.boxes[0].text.find(" addresses found and listed in CACHE.HTM."),
            std::string::npos);
  // The desktop holds the page's host file URL; the program its own text.
  const std::string page = std::filesystem::canonical(world.Host("C:\\SURFKEEP\\CACHE.HTM"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdString("file://" + page));
  EXPECT_EQ(program.app().clipboard.GetText(), "file:///C|/SURFKEEP/CACHE.HTM");
  EXPECT_NE(world.ReadFile("C:\\SURFKEEP\\CACHE.HTM").find("</HTML>"), std::string::npos);
  EXPECT_TRUE(program.main_view()->isVisible()) << "no auto close without letter z";
}

}  // namespace
