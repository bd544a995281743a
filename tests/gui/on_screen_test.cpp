// What a display really shows of the progress window while the command holds
// the thread. Runs on an X display (the xvfb test of this folder's
// CMakeLists.txt); skipped on the offscreen platform.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include "gui_world.h"

namespace {

using gui_testing::GuiWorld;

// The window's client area as the screen shows it now.
QImage OnScreen(QWidget* window) {
  QRect area = window->geometry();
  return window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

bool AllLime(const QImage& image, const QRect& rect) {
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) {
      if (image.pixelColor(x, y) != QColor(0, 255, 0)) return false;
    }
  }
  return true;
}

TEST(OnScreen, ProgressWindowReachesTheScreenAtOnceAndFollowsItsLines) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    GTEST_SKIP() << "needs an X display";
  }
  GuiWorld world;
  world.Start();
  gui::GuiProgram& program = world.program();
  program.Show();
  shell::App& app = program.app();
  const QRect line2(25, 101, 376, 28);

  // No event loop runs between these steps, as in a command.
  app.wait.Show();
  app.wait.SetLine(2, "making cache index");
  QImage shown = OnScreen(program.wait_view());
  EXPECT_EQ(shown.pixelColor(3, 3), QColor(0, 255, 0));
  EXPECT_FALSE(AllLime(shown, line2)) << "the detail line is on the screen";

  app.wait.SetLine(2, "");
  EXPECT_TRUE(AllLime(OnScreen(program.wait_view()), line2)) << "the emptied line is gone";
  app.wait.Close();
}

}  // namespace
