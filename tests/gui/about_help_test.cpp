// The about box and the help window, reached from the main window's menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include "gui/window_frame.h"
#include "gui_world.h"

namespace {

using gui_testing::GuiWorld;

// Checks the fixed layout first, then opens the box through the menu entry. That call blocks until
// the box closes, so the closing key has to be prepared beforehand.
TEST(AboutView, ShowsTheProductLineAndClosesWithEscape) {
  GuiWorld world;
  world.Start();
  gui::AboutView* about = world.program().about_view();
  EXPECT_EQ(about->windowTitle(), QStringLiteral("About"));
  EXPECT_EQ(about->size(), QSize(309, 225));
  EXPECT_EQ(about->productName()->text(), QStringLiteral("Surfkeep 32 ver.  5.00"));
  EXPECT_EQ(about->productName()->geometry(), QRect(23, 20, 261, 23));
  EXPECT_EQ(about->productName()->font().pixelSize(), 19);
  EXPECT_TRUE(about->productName()->alignment() & Qt::AlignHCenter);
  EXPECT_EQ(about->version()->text(), QStringLiteral("32 bit version"));
  EXPECT_EQ(about->version()->geometry().top(), 52);
  EXPECT_EQ(about->okButton()->text(), QStringLiteral("&Ok"));
  EXPECT_EQ(about->okButton()->geometry(), QRect(117, 176, 75, 29));

  bool was_shown = false;
  bool form_visible = false;
  // Queued before the trigger, so it runs inside the box's own event loop. Visibility is copied
  // into flags there because both values are false again once the trigger returns.
  QTimer::singleShot(0, [&] {
    was_shown = about->isVisible();
    form_visible = world.program().main_win().AboutBox.Visible;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(about, &escape);
  });
  world.program().main_view()->action("AboutSurfkeep1")->trigger();  // returns once closed
  EXPECT_TRUE(was_shown);
  EXPECT_TRUE(form_visible);
  EXPECT_FALSE(about->isVisible());
  // The form object keeps its own Visible flag beside the window's, and both must be reset on
  // closing.
  EXPECT_FALSE(world.program().main_win().AboutBox.Visible);
}

TEST(HelpWindow, IndexShowsTheContentsAndUsingHelpItsOwnPage) {
  GuiWorld world;
  world.Start();
  gui::HelpWindow& help = world.program().help_window();
  world.program().main_view()->action("HelpIndex1")->trigger();
  EXPECT_TRUE(help.isVisible());
  // Compares just the end of the path, since the program folder lies under a temporary directory
  // with a changing name.
  EXPECT_TRUE(help.browser()->source().path().endsWith("help/surfkeep/contents.htm"));
  EXPECT_EQ(help.browser()->documentTitle(), QStringLiteral("Surfkeep Help - Contents"));

  world.program().main_view()->action("HelpUsing1")->trigger();
  EXPECT_TRUE(help.browser()->source().path().endsWith("help/winhelp/contents.htm"));

  // Closing the program closes its help.
  world.program().main_view()->close();
  EXPECT_FALSE(help.isVisible());
}

TEST(HelpWindow, F1OnAHighlightedMenuEntryShowsItsTopic) {
  GuiWorld world;
  world.Start();
  gui::MainView* view = world.program().main_view();
  view->show();
  // Index 1 is the second menu, Options, after Go.
  QMenu* options = view->menuBar()->actions()[1]->menu();
  // Unlike exec, popup returns at once, so the test can go on with the menu open.
  options->popup(QPoint(0, 0));
  // F1 takes its topic from the highlighted entry, so one must be active before the key is sent.
  options->setActiveAction(view->action("SetOptions1"));
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(options, &f1);
  EXPECT_FALSE(options->isVisible());
  EXPECT_TRUE(world.program().help_window().browser()->source().path().endsWith(
      "help/surfkeep/options.htm"));
}

// The window keeps a gap of 8 pixels. On the right, 100 + 426 + 8 = 534; on the left, 700 - 8 -
// 560 = 132. With no room on either side it is centred: the anchor's centre is (639, 511) in whole
// pixels, so the place is 639 - 280 = 359 and 511 - 240 = 271. A low anchor is pulled up to 1024 -
// 480 = 544, and a window larger than the area starts at its corner.
TEST(PlaceBeside, RightThenLeftOfTheAnchorElseCentredOnIt) {
  const QRect area(0, 0, 1280, 1024);
  struct Case {
    const char* name;
    QRect anchor;
    QSize size;
    QPoint place;
  };
  const Case cases[] = {
      {"room on the right", QRect(100, 200, 426, 207), QSize(560, 480), QPoint(534, 200)},
      {"room on the left only", QRect(700, 200, 426, 207), QSize(560, 480), QPoint(132, 200)},
      {"no room beside: centred", QRect(427, 408, 426, 207), QSize(560, 480), QPoint(359, 271)},
      {"kept inside the area", QRect(100, 900, 426, 100), QSize(560, 480), QPoint(534, 544)},
      {"larger than the area", QRect(100, 100, 426, 207), QSize(1400, 1100), QPoint(0, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gui::PlaceBeside(c.anchor, c.size, area), c.place) << c.name;
  }
}

TEST(HelpWindow, OpensByTheMainWindowAndEscapeClosesIt) {
  GuiWorld world;
  world.Start();
  gui::MainView* view = world.program().main_view();
  // The main window must be on screen first, because the help window is placed by its frame.
  world.program().Show();
  gui::HelpWindow& help = world.program().help_window();
  view->action("HelpIndex1")->trigger();
  ASSERT_TRUE(help.isVisible());
  const QRect area = view->screen()->availableGeometry();
  // The expected place is worked out from the real frames and screen, as these differ between
  // window systems.
  EXPECT_EQ(help.frameGeometry().topLeft(),
            gui::PlaceBeside(view->frameGeometry(), help.frameGeometry().size(), area));
  EXPECT_TRUE(view->frameGeometry().intersects(help.frameGeometry()) ||
              help.frameGeometry().top() == view->frameGeometry().top())
      << "beside the main window or over it, not in a corner of the screen";

  // Escape in the page (where the focus is) closes the window.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // Sent to the page and not to the window, so the window has to act on a key that its child
  // receives.
  QApplication::sendEvent(help.browser(), &escape);
  EXPECT_FALSE(help.isVisible());
}

// Run once more by CTest at scale factor 2 on a 1366x768 screen (683x384
// device-independent pixels), where the window's own 560x480 does not fit.
TEST(HelpWindow, FitsIntoTheScreensAvailableArea) {
  GuiWorld world;
  world.Start();
  gui::MainView* view = world.program().main_view();
  world.program().Show();
  gui::HelpWindow& help = world.program().help_window();
  view->action("HelpIndex1")->trigger();
  ASSERT_TRUE(help.isVisible());
  const QRect area = view->screen()->availableGeometry();
  EXPECT_TRUE(area.contains(help.frameGeometry()))
      << "frame " << help.frameGeometry().width() << "x" << help.frameGeometry().height() << "+"
      << help.x() << "+" << help.y() << " on " << area.width() << "x" << area.height();
  // Smaller screens may shrink the window, so its own size is checked only where 560x480 leaves 80
  // pixels each way for the frame.
  if (area.width() >= 640 && area.height() >= 560) {
    EXPECT_EQ(help.size(), QSize(560, 480)) << "its own size where it fits";
  }
  help.hide();
}

// Each side is the smaller of the wanted size and the area less the frame: 384 - 30 = 354 in the
// second case, 400 - 10 = 390 and 300 - 30 = 270 in the third. The area's position plays no part,
// as its top of 20 shows.
TEST(HelpWindow, FitIntoTakesWhatTheAreaLeaves) {
  struct Case {
    const char* name;
    QSize wanted, frame;
    QRect area;
    QSize fitted;
  };
  const Case cases[] = {
      {"fits", {560, 480}, {10, 30}, {0, 0, 1024, 768}, {560, 480}},
      {"too high", {560, 480}, {10, 30}, {0, 0, 683, 384}, {560, 354}},
      {"too wide and high", {560, 480}, {10, 30}, {0, 20, 400, 300}, {390, 270}},
      {"exactly", {560, 480}, {10, 30}, {0, 0, 570, 510}, {560, 480}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(gui::FitInto(c.wanted, c.frame, c.area), c.fitted) << c.name;
}

}  // namespace
