// The options and configure dialogs as windows, opened from the main
// window's menu: their layout, clicks and typing reaching the forms, the
// radio sets, Esc, F1, and the disk search under the progress window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include "gui_world.h"

namespace {

using gui_testing::GuiWorld;

// Delivers a key press straight to the widget, with no release. It returns after the widget has
// handled it and needs neither focus nor a running event loop.
void Key(QWidget* widget, int key, const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &press);
}

// Selecting the old text first makes the first character replace it. A line edit inserts the text
// of the event, so Key_A can serve for any character that is not a blank.
void Type(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  for (QChar c : text) Key(edit, c.unicode() == ' ' ? Qt::Key_Space : Qt::Key_A, QString(c));
}

// The settings file starts with OPT=hfgtasnb. Choosing ColoredButton drops b and adds c, and
// ListPicturesBox adds p, which gives hfgtasnpc when saved.
TEST(OptionsView, ShowsTheLettersAndClicksFollowTheRadioSets) {
  GuiWorld world;
  world.Start();
  gui::OptionsView* view = world.program().options_view();
  EXPECT_EQ(view->windowTitle(), QStringLiteral("Set options"));
  EXPECT_EQ(view->size(), QSize(472, 316));
  QAbstractButton* exact = view->control("ExactIndexBox");
  // Stops here if the lookup finds no such control, since the next lines use the pointer.
  ASSERT_NE(exact, nullptr);
  EXPECT_EQ(exact->text(), QStringLiteral("exact index"));
  EXPECT_EQ(qobject_cast<QGroupBox*>(exact->parentWidget())->title(),
            QStringLiteral("Filter cache"));
  QAbstractButton* report = view->control("RecordsReportBox");
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->text(), QStringLiteral("records report"));
  EXPECT_EQ(report->parentWidget(), exact->parentWidget());
  EXPECT_EQ(view->control("KeepLinksBox")->text(), QStringLiteral("keep links working"));
  EXPECT_EQ(view->control("HelpButton")->text(), QStringLiteral("&Help [F1]"));
  // The position is relative to the parent widget, not to the dialog.
  EXPECT_EQ(view->control("HttpBox")->geometry(), QRect(10, 18, 132, 17));

  bool shown_right = false, radio_followed = false, checked_radio_stays = false;
  // Runs once the dialog's own loop has started. The results go into flags because they must be
  // read before the last click closes the dialog.
  QTimer::singleShot(0, [&] {
    shown_right = view->isVisible() && view->control("HttpBox")->isChecked() &&
                  view->control("BackPaperButton")->isChecked() &&
                  !view->control("ColoredButton")->isChecked();
    view->control("ColoredButton")->click();
    radio_followed = !view->control("BackPaperButton")->isChecked() &&
                     view->control("ColoredButton")->isChecked();
    // This one is already chosen through the letter s; clicking a chosen radio button must not
    // clear it.
    view->control("SortServerButton")->click();
    checked_radio_stays = view->control("SortServerButton")->isChecked();
    view->control("ListPicturesBox")->click();
    view->control("OptionsSaveButton")->click();
  });
  world.program().main_view()->action("SetOptions1")->trigger();  // returns once closed
  EXPECT_TRUE(shown_right);
  EXPECT_TRUE(radio_followed);
  EXPECT_TRUE(checked_radio_stays);
  EXPECT_FALSE(view->isVisible());
  // The line ends on both sides make this a match of the whole line, so a stray letter at the end
  // would fail.
  EXPECT_NE(world.ReadFile("C:\\SURFKEEP\\Surfkeep.CFG").find("\r\nOPT=hfgtasnpc\r\n"),
            std::string::npos);
}

TEST(OptionsView, EscapeCancelsAndF1ShowsItsTopic) {
  GuiWorld world;
  world.Start();
  gui::OptionsView* view = world.program().options_view();
  QTimer::singleShot(0, [&] {
    // Makes a change that Escape has to throw away; without it the unchanged letters below would
    // prove nothing.
    view->control("DDEBox")->click();
    Key(view, Qt::Key_F1);
    Key(view, Qt::Key_Escape);
  });
  world.program().main_view()->action("SetOptions1")->trigger();
  EXPECT_FALSE(view->isVisible());
  EXPECT_EQ(world.program().app().settings.OptionString, "hfgtasnb");
  EXPECT_TRUE(world.program().help_window().browser()->source().path().endsWith(
      "help/surfkeep/setoptions.htm"));
}

// An open modal dialog normally blocks the program's other windows. The help window must be
// exempt, or the user could not scroll or close the help called up from the dialog.
TEST(OptionsView, HelpWindowOpenedFromTheDialogTakesInputWhileTheDialogIsOpen) {
  GuiWorld world;
  world.Start();
  world.program().Show();
  gui::OptionsView* view = world.program().options_view();
  gui::HelpWindow& help = world.program().help_window();
  bool help_shown = false, help_closed = false, dialog_open = false;
  QTimer::singleShot(0, [&] {
    view->control("HelpButton")->click();
    help_shown = help.isVisible();
    // Escape as the window system delivers it: input to a window that a
    // modal dialog blocks is dropped.
    QTest::keyClick(help.windowHandle(), Qt::Key_Escape);
    help_closed = !help.isVisible();
    dialog_open = view->isVisible();
    // Closes the dialog so that the trigger below can return; otherwise the test would hang.
    view->control("OptionsCancelButton")->click();
  });
  world.program().main_view()->action("SetOptions1")->trigger();
  EXPECT_TRUE(help_shown);
  EXPECT_TRUE(help_closed);
  EXPECT_TRUE(dialog_open);
}

TEST(ConfigureView, ShowsThePathsAndSavesWhatWasTyped) {
  GuiWorld world;
  world.Start();
  gui::ConfigureView* view = world.program().configure_view();
  EXPECT_EQ(view->windowTitle(), QStringLiteral("Configure"));
  EXPECT_EQ(view->label1()->text(),
            QStringLiteral("Surfkeep must search disks to establish paths to Navigator files:"));
  EXPECT_TRUE(view->label1()->wordWrap());
  EXPECT_EQ(view->configButton()->text(), QStringLiteral("Search to &Configure"));
  QString shown;
  QTimer::singleShot(0, [&] {
    shown = view->navigatorPath()->text();
    // The path holds a blank, which must reach the file unchanged and unquoted.
    Type(view->bookmarkPath(), QStringLiteral("D:\\B M.HTM"));
    view->acceptButton()->click();
  });
  world.program().main_view()->action("Configure1")->trigger();
  EXPECT_EQ(shown, QStringLiteral("C:\\NETSCAPE\\NETSCAPE.EXE"));
  EXPECT_FALSE(view->isVisible());
  EXPECT_NE(world.ReadFile("C:\\SURFKEEP\\Surfkeep.CFG").find("\r\nBMF=D:\\B M.HTM\r\n"),
            std::string::npos);
}

// A dialog usually gives Enter to its default button. Here Enter in a field must leave the dialog
// open, and on a focused button it must press that button.
TEST(ConfigureView, EnterPressesTheFocusedButtonAndNothingInAField) {
  GuiWorld world;
  world.Start();
  gui::ConfigureView* view = world.program().configure_view();
  bool open_after_field_enter = false;
  QTimer::singleShot(0, [&] {
    Type(view->bookmarkPath(), QStringLiteral("D:\\B.HTM"));
    view->bookmarkPath()->setFocus();
    Key(view->bookmarkPath(), Qt::Key_Return);
    // Noted before the second Enter, which closes the dialog.
    open_after_field_enter = view->isVisible();
    view->acceptButton()->setFocus();
    Key(view->acceptButton(), Qt::Key_Return);
    // Should Enter have pressed nothing, the test still ends.
    if (view->isVisible()) view->cancelButton()->click();
  });
  world.program().main_view()->action("Configure1")->trigger();
  EXPECT_TRUE(open_after_field_enter);
  EXPECT_NE(world.ReadFile("C:\\SURFKEEP\\Surfkeep.CFG").find("\r\nBMF=D:\\B.HTM\r\n"),
            std::string::npos);
}

TEST(ConfigureView, SearchRunsUnderTheProgressWindowAndConfigures) {
  // Without a settings file, start-up shows its message, which stays in the list as box 0.
  GuiWorld world(false);
  world.Start();
  ASSERT_EQ(world.boxes.size(), 1u);  // the first-run message
  // Empty files are enough here; the search has just their names and places to go by.
  world.WriteFile("C:\\NS\\PROGRAM\\NETSCAPE.EXE", "");
  world.WriteFile("C:\\NS\\USERS\\A\\CACHE\\FAT.DB", "");
  world.WriteFile("C:\\NS\\USERS\\A\\BOOKMARK.HTM", "");
  // One Yes for each of the three files offered. The closing message finds the queue empty and is
  // closed by its own button.
  world.answers = {QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes};
  gui::ConfigureView* view = world.program().configure_view();
  gui::WaitView* wait = world.program().wait_view();
  bool progress_shown = false;
  // The world's hook records and answers the boxes, so it is kept and called from the new one;
  // without that call the first box would wait for ever.
  auto before = world.program().ui().before_box;
  world.program().ui().before_box = [&](QMessageBox& box) {
    // The count is read before this box is recorded, so 1 means the first question of the search.
    if (world.boxes.size() == 1) progress_shown = wait->isVisible();
    before(box);
  };
  QTimer::singleShot(0, [&] { view->configButton()->click(); });
  world.program().main_view()->action("Configure1")->trigger();
  EXPECT_TRUE(progress_shown);
  EXPECT_FALSE(wait->isVisible());
  EXPECT_FALSE(view->isVisible());
  // The first-run message, three questions and the closing message.
  ASSERT_EQ(world.boxes.size(), 5u);
  EXPECT_EQ(world.boxes[1].text,
            "C:\\NS\\PROGRAM\\NETSCAPE.EXE\n\nAnswer Yes if you want to use this NAVIGATOR.");
  EXPECT_EQ(world.boxes[4].text, "Configuration saved to disk !");
  EXPECT_EQ(world.program().app().settings.FatPath, "C:\\NS\\USERS\\A\\CACHE\\FAT.DB");
}

}  // namespace
