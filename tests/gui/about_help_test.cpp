// The about box and the help window, reached from the main window's menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "gui_world.h"

namespace {

using gui_testing::GuiWorld;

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
  EXPECT_FALSE(world.program().main_win().AboutBox.Visible);
}

TEST(HelpWindow, IndexShowsTheContentsAndUsingHelpItsOwnPage) {
  GuiWorld world;
  world.Start();
  gui::HelpWindow& help = world.program().help_window();
  world.program().main_view()->action("HelpIndex1")->trigger();
  EXPECT_TRUE(help.isVisible());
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
  QMenu* options = view->menuBar()->actions()[1]->menu();
  options->popup(QPoint(0, 0));
  options->setActiveAction(view->action("SetOptions1"));
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(options, &f1);
  EXPECT_FALSE(options->isVisible());
  EXPECT_TRUE(world.program().help_window().browser()->source().path().endsWith(
      "help/surfkeep/options.htm"));
}

}  // namespace
