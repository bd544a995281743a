// The save dialog's view: its controls where the form puts them, typing that
// proposes the directory, Escape, and "&Do it!" running the save request.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "gui/ansi_text.h"
#include "gui_world.h"

namespace {

using gui_testing::GuiWorld;

// Types text into a line edit as a user does, one key at a time.
void Type(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
  }
}

TEST(SaveView, ControlsTypingAndEscape) {
  GuiWorld world;
  world.Start();
  gui::SaveView* view = world.program().save_view();
  forms::TSaveDlg& form = world.program().main_win().SaveDlg;
  EXPECT_EQ(view->windowTitle(), QStringLiteral("Save pages / Delete part of cache"));
  EXPECT_EQ(view->size(), QSize(379, 268));
  EXPECT_EQ(view->addrLine()->geometry(), QRect(21, 32, 336, 24));
  EXPECT_EQ(view->dirLine()->text(), QStringLiteral("LOCAL.H"));
  EXPECT_EQ(view->deleteButton()->geometry(), QRect(21, 189, 144, 16));
  EXPECT_EQ(view->followBox()->text(), QStringLiteral("Follow other links"));
  EXPECT_EQ(view->doSaveButton()->text(), QStringLiteral("&Do it!"));
  EXPECT_EQ(view->cancelButton()->geometry(), QRect(284, 225, 75, 24));
  // Every caption shows whole in the place the form gives it, whatever font
  // stands in for the form's.
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
           view->copyButton(), view->moveButton(), view->deleteButton(), view->delExistBox(),
           view->followBox()}) {
    EXPECT_LE(b->sizeHint().width(), b->width()) << b->text().toStdString();
  }

  form.MoveButton.Checked = true;  // left from before: activation chooses Copy
  form.CopyButton.Checked = false;
  bool copy_chosen = false;
  QTimer::singleShot(0, [&] {
    copy_chosen = view->copyButton()->isChecked();
    Type(view->addrLine(), QStringLiteral("abc.de/x,y"));
    view->followBox()->click();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(view, &escape);
  });
  world.program().main_view()->action("SavePages1")->trigger();  // returns once closed
  EXPECT_TRUE(copy_chosen);
  EXPECT_FALSE(view->isVisible());
  EXPECT_EQ(form.AddrLine.Text, "abc.de/x,y");
  EXPECT_EQ(form.DirLine.Text, "ABC_DE-X&Y.H");
  EXPECT_EQ(gui::ToAnsi(view->dirLine()->text()), "ABC_DE-X&Y.H");
  EXPECT_TRUE(form.FollowBox.Checked);
  EXPECT_TRUE(world.boxes.empty());  // nothing ran
}

// The dialog is not centred on the screen as the other windows are: it opens
// where the platform puts a dialog of the main window, over that window.
TEST(SaveView, OpensWhereThePlatformPutsItOverTheMainWindow) {
  GuiWorld world;
  world.Start();
  QWidget* main = world.program().main_view();
  main->move(0, 0);
  QRect opened;
  QTimer::singleShot(0, [&] {
    opened = world.program().save_view()->frameGeometry();
    world.program().save_view()->cancelButton()->click();
  });
  world.program().main_view()->action("SavePages1")->trigger();
  EXPECT_TRUE(main->frameGeometry().contains(opened.center()))
      << opened.x() << "," << opened.y() << " over " << main->frameGeometry().x() << ","
      << main->frameGeometry().y();
}

TEST(SaveView, DoItWithAnEmptyAddressShowsTheErrorAndCloses) {
  GuiWorld world;
  world.Start();
  gui::SaveView* view = world.program().save_view();
  QTimer::singleShot(0, [&] {
    view->deleteButton()->click();
    view->doSaveButton()->click();
  });
  world.program().main_view()->action("SavePages1")->trigger();
  EXPECT_FALSE(view->isVisible());
  ASSERT_EQ(world.boxes.size(), 1u);
  EXPECT_EQ(world.boxes[0].text, "Incomplete entry - fill the URL address field!");
  EXPECT_EQ(view->dirLine()->text(), QStringLiteral("DELETE.H"));
}

}  // namespace
