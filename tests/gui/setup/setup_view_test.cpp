// The installer's window: every control of D_MAIN where the template puts it
// for the dialog's font, the texts of the form shown, typing in the path
// field lowered, and the window closing with the form.
#include "gui/setup/setup_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>
#include <fstream>

#include "gui/setup/setup_program.h"
#include "setup/d_main.h"
#include "setup/script.h"
#include "setup_world.h"
#include "support/test_world.h"

namespace {

using testing_support::SetupWorld;

void Type(QWidget* w, const QString& text) {
  w->setFocus();
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
  }
}

TEST(SetupView, ControlsStandWhereTheTemplatePutsThem) {
  SetupWorld w;
  w.WriteFile("C:\\DIST\\SETUP.INI",
              "[main]\r\nDef_Path=C:\\Apps\r\nHead_Text=Title\r\nSpaceNeed=9\r\n");
  w.Prepare();
  gui::SetupView view(*w.dialog);
  w.Run([&] { w.dialog->SetUp(); });
  EXPECT_TRUE(view.isVisible());
  const setup::DialogTemplate& t = setup::DMain();
  EXPECT_EQ(view.windowTitle(), "SETUP");
  setup::PixelRect size =
      setup::DialogUnitsToPixels(t.x, t.y, t.cx, t.cy, view.BaseX(), view.BaseY());
  EXPECT_EQ(view.size(), QSize(size.cx, size.cy));
  EXPECT_GT(view.BaseX(), 3);
  EXPECT_GT(view.BaseY(), 8);
  int placed = 0;
  for (QObject* child : view.children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget == nullptr) continue;
    bool found = false;
    for (const setup::DialogItem& item : t.items) {
      if (item.kind == setup::ItemKind::Icon) continue;
      setup::PixelRect r =
          setup::DialogUnitsToPixels(item.x, item.y, item.cx, item.cy, view.BaseX(), view.BaseY());
      found = found || widget->geometry() == QRect(r.x, r.y, r.cx, r.cy);
    }
    if (found) ++placed;
  }
  EXPECT_GE(placed, 20);  // 24 controls less the four icons
  EXPECT_FALSE(view.Control(setup::IdItemList)->isVisible());
  auto* start = qobject_cast<QPushButton*>(view.Control(setup::IdStartButton));
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->text(), "&Start Installation >");
  EXPECT_FALSE(start->isDefault());
  EXPECT_EQ(qobject_cast<QLabel*>(view.Control(setup::IdStatusLine))->text(),
            "Disk space needed (kBytes): 9");
  EXPECT_EQ(qobject_cast<QLabel*>(view.Control(setup::IdTitleLine))->text(), "Title");
  EXPECT_EQ(qobject_cast<QLineEdit*>(view.Control(setup::IdPathField))->text(), "C:\\Apps");
}

// The built-in notice, and a title of two lines, wrap at blanks inside their
// boxes, as the dialog's static texts do, instead of being cut off.
TEST(SetupView, TextLinesWrapInsideTheirBoxes) {
  SetupWorld w;
  w.WriteFile("C:\\DIST\\SETUP.INI",
              "[main]\r\nHead_Text=Surfkeep 5.0 Setup of the complete tool set\r\nSpaceNeed=9\r\n");
  w.Prepare();
  gui::SetupView view(*w.dialog);
  w.Run([&] { w.dialog->SetUp(); });
  for (int id : {setup::IdNoticeLine, setup::IdTitleLine}) {
    auto* label = qobject_cast<QLabel*>(view.Control(id));
    ASSERT_NE(label, nullptr);
    ASSERT_FALSE(label->text().isEmpty());
    EXPECT_LE(label->minimumSizeHint().width(), label->width()) << id;
    // The box is as many lines high as the font's height goes into it.
    QFontMetrics fm(label->font());
    const int lines = label->height() / fm.height();
    EXPECT_EQ(lines, 2) << id;
    QRect wrapped = fm.boundingRect(QRect(0, 0, label->width(), 1000),
                                    Qt::TextWordWrap | Qt::AlignHCenter, label->text());
    EXPECT_LE(wrapped.height() / fm.height(), lines) << id;
  }
}

TEST(SetupView, TypedCapitalsBecomeSmallInThePathFieldOnly) {
  SetupWorld w;
  w.WriteFile("C:\\DIST\\SETUP.INI", "[main]\r\nDef_Path=C:\\Apps\r\nSpaceNeed=9\r\n");
  w.Prepare();
  gui::SetupView view(*w.dialog);
  w.Run([&] { w.dialog->SetUp(); });
  view.show();
  auto* path = qobject_cast<QLineEdit*>(view.Control(setup::IdPathField));
  auto* group = qobject_cast<QLineEdit*>(view.Control(setup::IdGroupField));
  path->end(false);
  Type(path, "\\NEW x");
  EXPECT_EQ(path->text(), "C:\\Apps\\new x");
  EXPECT_EQ(w.dialog->ItemText(setup::IdPathField), "C:\\Apps\\new x");
  group->clear();
  Type(group, "My GROUP");
  EXPECT_EQ(w.dialog->ItemText(setup::IdGroupField), "My GROUP");
  // The button goes to the form's handler: a blank in the path.
  qobject_cast<QPushButton*>(view.Control(setup::IdStartButton))->click();
  ASSERT_FALSE(w.ui.boxes.empty());
  EXPECT_EQ(w.ui.boxes.back().text, "Please do not use long directory name !");
  // Enter in either field ends nothing and starts nothing.
  const size_t boxes = w.ui.boxes.size();
  for (QLineEdit* field : {path, group}) {
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
      field->setFocus();
      QKeyEvent enter(QEvent::KeyPress, key, Qt::NoModifier, "\r");
      QApplication::sendEvent(field, &enter);
    }
  }
  EXPECT_FALSE(w.dialog->Closed());
  EXPECT_TRUE(view.isVisible());
  EXPECT_EQ(w.ui.boxes.size(), boxes);
  // Escape closes the window like "&Exit Setup".
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&view, &escape);
  EXPECT_TRUE(w.dialog->Closed());
  EXPECT_FALSE(view.isVisible());
}

}  // namespace

namespace {

struct Ended {
  int code;
};

// The window program as the README starts it: from a host folder that is not
// the medium, with --program but no --cwd. Its current folder is the
// medium's, so SETUP.MON is found there and the installation completes.
TEST(SetupProgram, StartsInTheFolderOfTheSetupProgram) {
  EXPECT_EQ(gui::StartFolder("C:\\DIST\\SETUP.EXE"), "C:\\DIST");
  EXPECT_EQ(gui::StartFolder("C:\\SETUP.EXE"), "C:\\");
  EXPECT_EQ(gui::StartFolder("SETUP.EXE"), "");
  testing_support::TempDir temp;
  const std::filesystem::path prefix = temp.path() / "prefix";
  win::Env layout(prefix);
  auto write = [&](const std::string& rel, const std::string& bytes) {
    std::filesystem::create_directories((prefix / rel).parent_path());
    std::ofstream(prefix / rel, std::ios::binary) << bytes;
  };
  write("drive_c/DIST/SETUP.INI", "[main]\r\nApplicName=Tool\r\nSpaceNeed=1\r\n");
  write("drive_c/DIST/TOOL.EXE", "tool");
  write("drive_c/DIST/SETUP.MON", setup::ScrambleLine("+TOOL.EXE") + "\r\n");
  ::setenv("SURFKEEP_PROGMAN_STANDIN", "", 1);
  gui::SetupOptions options;
  ASSERT_EQ(gui::ParseSetupOptions(
                {"--prefix", prefix.string(), "--program", "C:\\DIST\\SETUP.EXE", "--answer", "no"},
                options),
            "");
  gui::SetupProgram program(options, "/nowhere/surfkeep-setup");
  program.terminate = [](int code) { throw Ended{code}; };
  int ended = -1;
  try {
    ASSERT_TRUE(program.Start());
    program.dialog().TypeIntoField(setup::IdPathField, "c:\\tool");
    program.dialog().TypeIntoField(setup::IdGroupField, "");
    program.dialog().ButtonClicked(setup::IdStartButton);
  } catch (const Ended& e) {
    ended = e.code;
  }
  ::unsetenv("SURFKEEP_PROGMAN_STANDIN");
  EXPECT_EQ(ended, -1);
  EXPECT_TRUE(program.dialog().Closed());
  EXPECT_TRUE(std::filesystem::is_regular_file(prefix / "drive_c" / "TOOL" / "TOOL.EXE"));
}

}  // namespace
