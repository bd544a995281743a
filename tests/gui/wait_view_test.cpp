// The progress window: its design, and that it is drawn at once while the
// command holds the thread.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QImage>

#include "gui_world.h"
#include "shell/messages.h"

namespace {

using gui_testing::GuiWorld;

class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST(WaitView, HasTheFormsDesign) {
  GuiWorld world;
  world.Start();
  gui::WaitView* view = world.program().wait_view();
  EXPECT_EQ(view->windowTitle(), QStringLiteral("Surfkeep"));
  EXPECT_EQ(view->size(), QSize(427, 214));
  EXPECT_FALSE(view->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(view->isVisible()) << "hidden until a command shows it";
  struct Expected {
    QLabel* label;
    QRect geometry;
    int pixels;
  };
  for (const Expected& e : {Expected{view->label1(), QRect(16, 36, 393, 36), 30},
                            Expected{view->label2(), QRect(25, 101, 376, 28), 23},
                            Expected{view->label3(), QRect(26, 157, 376, 28), 17}}) {
    EXPECT_EQ(e.label->geometry(), e.geometry);
    EXPECT_EQ(e.label->font().pixelSize(), e.pixels);
    EXPECT_TRUE(e.label->alignment() & Qt::AlignHCenter);
  }
  EXPECT_EQ(view->label1()->text(), QStringLiteral("Please wait !"));
  EXPECT_EQ(view->cursor().shape(), Qt::WaitCursor);
}

TEST(WaitView, RepaintsAtOnceWhenALineChanges) {
  GuiWorld world;
  world.Start();
  shell::App& app = world.program().app();
  gui::WaitView* view = world.program().wait_view();
  PaintCounter counter;
  view->label2()->installEventFilter(&counter);

  app.wait.Label2.Caption = "left over";
  app.wait.Show();
  EXPECT_TRUE(view->isVisible());
  EXPECT_TRUE(view->label2()->text().isEmpty()) << "showing empties the detail lines";
  EXPECT_TRUE(world.program().ui().WaitCursorOn());

  // No event loop runs here, as in a command: the change must reach the
  // screen through the repaint itself.
  int before = counter.paints;
  app.wait.SetLine(2, "making cache index");
  EXPECT_EQ(view->label2()->text(), QStringLiteral("making cache index"));
  EXPECT_GT(counter.paints, before);

  QImage image = view->grab().toImage();
  EXPECT_EQ(image.pixelColor(2, 2), QColor(0, 255, 0)) << "lime background";
  EXPECT_EQ(image.pixelColor(20, 40), QColor(0, 255, 0)) << "Label1 on lime";
  // The text was drawn: some pixel of the detail line's box is not lime.
  bool drawn = false;
  for (int y = 101; y < 129 && !drawn; ++y) {
    for (int x = 25; x < 401 && !drawn; ++x) drawn = image.pixelColor(x, y) != QColor(0, 255, 0);
  }
  EXPECT_TRUE(drawn);

  app.wait.Close();
  EXPECT_FALSE(view->isVisible());
  EXPECT_FALSE(world.program().ui().WaitCursorOn());
}

// A box shown during a run (a question of the configuration search, an
// error of a save) returns to the main window that owns it: the progress
// window comes back to the front after each one, while it is shown.
TEST(WaitView, ComesBackToTheFrontAfterEachBoxWhileShown) {
  GuiWorld world;
  world.Start();
  gui::GuiProgram& program = world.program();
  program.Show();
  shell::App& app = program.app();
  gui::WaitView* view = program.wait_view();
  app.wait.Show();
  app.wait.SetLine(2, "searching disk(s) for files");
  for (int round = 0; round < 3; ++round) {
    world.answers.push_back(round == 1 ? QMessageBox::No : QMessageBox::Ok);
    if (round == 1) {
      shell::QuestionBox(app, "C:\\NETSCAPE.EXE", shell::Buttons::YesNoCancel);
    } else {
      shell::InfoBox(app, "Drive/path not ready: D:\\");
    }
    EXPECT_EQ(QApplication::activeWindow(), view) << "after box " << round;
    EXPECT_TRUE(view->isVisible());
  }
  app.wait.Close();
  world.answers.push_back(QMessageBox::Ok);
  shell::InfoBox(app, "Configuration saved to disk !");
  EXPECT_FALSE(view->isVisible()) << "a box after the run leaves it hidden";
  EXPECT_NE(QApplication::activeWindow(), view);
}

}  // namespace
