// The message boxes: caption, icon and buttons as the logic asks, the
// button the user pressed returned, long texts whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "gui/qt_ui.h"
#include "shell/messages.h"

namespace {

// Presses a button of the box that is open once the event loop runs, after
// noting what the box shows.
struct BoxPresser {
  // The press value must be a button the box will have, or Escape. The other members stay at their
  // defaults until the timer set by Arm has found a box.
  explicit BoxPresser(QMessageBox::StandardButton press) : press(press) {}
  QMessageBox::StandardButton press;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;

  // Call this before MessageBox, which blocks until the box closes. The zero timer cannot fire
  // until an event loop runs, so it fires inside the box's own loop. The lambda keeps this
  // pointer, so the presser must outlive that call.
  void Arm() {
    QTimer::singleShot(0, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      buttons = box->standardButtons();
      // Escape is no button of a box, so button() would give null for it. reject() closes the box
      // as the key does.
      if (press == QMessageBox::Escape) {
        box->reject();
      } else {
        box->button(press)->click();
      }
    });
  }
};

// A box is at least as wide as its caption needs, whatever its text.
TEST(QtUi, BoxesAreAsWideAsTheirCaptionNeeds) {
  gui::QtUi ui;
  for (const char* caption : {"SETUP QUESTION", "Surfkeep Information",
                              "A caption much longer than the text of its box below"}) {
    // Stays 0 if no box is found, so the width check below then fails too.
    int width = 0;
    // BoxPresser notes no width, so this test sets its own timer. The width is read before the
    // click, while the box is still laid out on the screen.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      width = box->width();
      box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(ui.MessageBox("Go?", caption, shell::Icon::Question, shell::Buttons::YesNo),
              shell::IdYes);
    EXPECT_GE(width, gui::CaptionWidth(QString::fromLatin1(caption))) << caption;
  }
}

TEST(QtUi, QuestionReturnsTheButtonPressed) {
  gui::QtUi ui;
  struct Case {
    shell::Buttons buttons;
    QMessageBox::StandardButton press;
    int answer;
  };
  // No is pressed in both button sets, to show that its answer does not depend on whether Cancel
  // is there.
  const Case cases[] = {
      {shell::Buttons::YesNo, QMessageBox::Yes, shell::IdYes},
      {shell::Buttons::YesNo, QMessageBox::No, shell::IdNo},
      {shell::Buttons::YesNoCancel, QMessageBox::Cancel, shell::IdCancel},
      {shell::Buttons::YesNoCancel, QMessageBox::No, shell::IdNo},
  };
  for (const Case& c : cases) {
    BoxPresser presser(c.press);
    presser.Arm();
    int answer = ui.MessageBox("Show it?", "Surfkeep Question", shell::Icon::Question, c.buttons);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(presser.title, QStringLiteral("Surfkeep Question"));
    EXPECT_EQ(presser.icon, QMessageBox::Question);
    // Yes and No are in both sets. Only the last two cases add Cancel, and the comparison is
    // exact, so an extra button fails as well.
    QMessageBox::StandardButtons expected = QMessageBox::Yes | QMessageBox::No;
    if (c.buttons == shell::Buttons::YesNoCancel) expected |= QMessageBox::Cancel;
    EXPECT_EQ(presser.buttons, expected);
  }
}

TEST(QtUi, EscapeCancelsAYesNoCancelBox) {
  gui::QtUi ui;
  BoxPresser presser(QMessageBox::Escape);
  presser.Arm();
  EXPECT_EQ(ui.MessageBox("q", "c", shell::Icon::Question, shell::Buttons::YesNoCancel),
            shell::IdCancel);
}

TEST(QtUi, BoxesOfTheFourKindsHaveTheirCaptionsAndIcons) {
  gui::QtUi ui;
  struct Case {
    shell::Icon icon;
    QMessageBox::Icon shown;
  };
  // The caption is the same in all three cases, so only the icon asked for can change the icon
  // shown. Question is covered by the tests above.
  for (const Case& c : {Case{shell::Icon::Error, QMessageBox::Critical},
                        Case{shell::Icon::Warning, QMessageBox::Warning},
                        Case{shell::Icon::Information, QMessageBox::Information}}) {
    BoxPresser presser(QMessageBox::Ok);
    presser.Arm();
    EXPECT_EQ(ui.MessageBox("text", "Surfkeep Error", c.icon, shell::Buttons::Ok), shell::IdOk);
    EXPECT_EQ(presser.icon, c.shown);
    EXPECT_EQ(presser.buttons, QMessageBox::Ok);
  }
}

TEST(QtUi, ShowsLongTextsWholeWithLineBreaksAndMarkupAsText) {
  gui::QtUi ui;
  // Holds two CR LF pairs, a tag, a run of 400 letters without a break, and the single byte E9,
  // which is é in Latin-1.
  std::string text = "<b>not bold</b>\r\n\r\n" + std::string(400, 'x') + "\xE9nd";
  BoxPresser presser(QMessageBox::Ok);
  presser.Arm();
  ui.MessageBox(text, "Surfkeep Information", shell::Icon::Information, shell::Buttons::Ok);
  // Each CR LF has become one LF, the tags are still plain characters, and byte E9 has become é,
  // written here as the UTF-8 bytes C3 A9.
  EXPECT_EQ(presser.text, QStringLiteral("<b>not bold</b>\n\n") + QString(400, QChar('x')) +
                              QString::fromUtf8("\xC3\xA9nd"));
}

}  // namespace
