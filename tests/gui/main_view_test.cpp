// The main window's view: its frame, controls, menu and painted background,
// and the handlers its entries run.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "forms/main_win_paint.h"
#include "gui/ansi_text.h"
#include "gui_world.h"
#include "navfixture.h"

namespace {

using gui_testing::GuiWorld;

// A height of 188 gives 188 div 5 + 1 = 38 bands of 5 rows. Green falls by (1275 * k) div 188,
// where 1275 is 5 * 255, so band 1 has 255 - 6 = 249. The last band runs to 190, past the area's
// end, and is left for the painter to cut.
TEST(GradientBands, FollowTheFiveByFiveRule) {
  std::vector<forms::Band> bands = forms::GradientBands(426, 188);
  ASSERT_EQ(bands.size(), 38u);
  EXPECT_EQ(bands.front().Green, 255);
  EXPECT_EQ(bands.back().Green, 5);  // 255 - (1275 * 37) div 188
  EXPECT_EQ(bands.back().Top, 185);
  EXPECT_EQ(bands.back().Bottom, 190);
  for (size_t k = 0; k < bands.size(); ++k) {
    EXPECT_EQ(bands[k].Left, 0);
    EXPECT_EQ(bands[k].Right, 426);
    EXPECT_EQ(bands[k].Top, static_cast<int>(5 * k));
    EXPECT_EQ(bands[k].Red, 0);
    EXPECT_EQ(bands[k].Blue, 0);
    // The cast comes before the division, so the division is done in int and rounds down as the
    // rule needs.
    EXPECT_EQ(bands[k].Green, 255 - static_cast<int>(1275 * k) / 188);
  }
  // h div 5 + 1 bands, even when the last one is cut off; none without height.
  EXPECT_EQ(forms::GradientBands(100, 5).size(), 2u);
  // A height of 4 gives 0 + 1 bands, while 5 already gives two, the second starting just below the
  // area.
  EXPECT_EQ(forms::GradientBands(100, 4).size(), 1u);
  EXPECT_EQ(forms::GradientBands(100, 4)[0].Green, 255);
  // The rule divides by the height, so zero has to be handled apart.
  EXPECT_TRUE(forms::GradientBands(100, 0).empty());
}

TEST(MainView, PaintsTheGradientInItsClientArea) {
  GuiWorld world;
  world.Start();
  gui::MainView* view = world.program().main_view();
  // grab paints the widget into a picture without the window being shown.
  QImage image = view->client()->grab().toImage();
  ASSERT_EQ(image.height(), 188);
  // Column 4 lies left of the picture and the buttons: only the bands show.
  for (int k = 0; k < 38; ++k) {
    // The last band has three rows left, 185 to 187; without the limit the loop would read below
    // the picture.
    for (int y = 5 * k; y < std::min(5 * k + 5, 188); ++y) {
      QColor c = image.pixelColor(4, y);
      ASSERT_EQ(c.red(), 0) << "y " << y;
      ASSERT_EQ(c.blue(), 0) << "y " << y;
      ASSERT_EQ(c.green(), 255 - (1275 * k) / 188) << "y " << y;
    }
  }
  // Column 420 lies right of the picture, which ends before 412, and of the last button, which
  // ends before 411. Row 187 belongs to band 37.
  EXPECT_EQ(image.pixelColor(420, 187).green(), 5);
  EXPECT_EQ(image.pixelColor(420, 0).green(), 255);
}

TEST(MainView, HasTheFormsFrameAndControls) {
  GuiWorld world;
  world.Start();
  gui::MainView* view = world.program().main_view();
  // A child counts as visible only while its window is, so the visible column of the table needs
  // the window shown.
  view->show();
  EXPECT_EQ(view->windowTitle(), QStringLiteral("Surfkeep32"));
  EXPECT_EQ(view->client()->size(), QSize(426, 188));
  // Equal limits are how the fixed border shows: the user cannot resize the window.
  EXPECT_EQ(view->minimumSize(), view->maximumSize()) << "fixed border";
  EXPECT_TRUE(view->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(view->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(view->picture()->geometry(), QRect(12, 8, 400, 128));
  EXPECT_FALSE(view->picture()->pixmap().isNull()) << "the product picture";

  struct Expected {
    const char* name;
    QRect geometry;
    const char* caption;
    int font_pixels;
    bool visible;
  };
  const Expected expected[] = {
      {"ScanCacheButton", QRect(13, 147, 92, 27), "Scan Cache", 12, true},
      {"ScanBookButton", QRect(114, 147, 119, 27), "Scan Bookmarks", 12, true},
      {"SaveButton", QRect(244, 147, 101, 27), "Save / Delete", 12, true},
      {"SavedButton", QRect(356, 147, 55, 27), "Saved", 10, true},
      {"Button1", QRect(24, 16, 75, 25), "Test", 10, false},
  };
  for (const Expected& e : expected) {
    QPushButton* button = view->button(e.name);
    ASSERT_NE(button, nullptr) << e.name;
    EXPECT_EQ(button->geometry(), e.geometry) << e.name;
    EXPECT_EQ(button->text(), QString::fromLatin1(e.caption)) << e.name;
    EXPECT_EQ(button->font().pixelSize(), e.font_pixels) << e.name;
    // Button1 exists but stays hidden, so it must be found by name and yet not be visible.
    EXPECT_EQ(button->isVisible(), e.visible) << e.name;
  }
  EXPECT_EQ(view->client()->font().pixelSize(), 10);
}

// The tables list the entries in menu order, separators included, so an added, dropped or moved
// entry fails the test.
TEST(MainView, MenuHasEveryCaptionShortcutAndHelpContext) {
  GuiWorld world;
  world.Start();
  gui::MainView* view = world.program().main_view();
  struct Entry {
    const char* caption;  // "-" for a separator
    const char* shortcut;
    int help_context;
  };
  const std::vector<std::pair<const char*, std::vector<Entry>>> expected = {
      {"&Go",
       {{"Scan &Cache", "", 4},
        {"Scan &Bookmarks", "", 15},
        {"Save &Pages", "", 16},
        {"View &Saved pages", "", 0},
        {"Export &web archive...", "", 0},
        {"-", "", 0},
        {"Run &Navigator", "F5", 1},
        {"-", "", 0},
        {"E&xit", "F10", 1}}},
      {"&Options",
       {{"&Set options", "F9", 28},
        {"Save &options", "F2", 28},
        {"&Restore defaults", "", 28},
        {"-", "", 0},
        {"&Configure", "", 18}}},
      {"&Help",
       {{"&Index", "F1", 1},
        {"Using &Help", "", 1},
        {"-", "", 0},
        {"&Guide in HTML ", "F12", 1},
        {"&About ...", "", 1}}},
  };
  QList<QAction*> menus = view->menuBar()->actions();
  // The counts must match before the loops index the lists by position.
  ASSERT_EQ(menus.size(), 3);
  for (size_t m = 0; m < expected.size(); ++m) {
    EXPECT_EQ(menus[m]->text(), QString::fromLatin1(expected[m].first));
    QList<QAction*> entries = menus[m]->menu()->actions();
    ASSERT_EQ(entries.size(), static_cast<qsizetype>(expected[m].second.size()));
    for (size_t k = 0; k < expected[m].second.size(); ++k) {
      const Entry& e = expected[m].second[k];
      QAction* action = entries[k];
      if (std::string(e.caption) == "-") {
        EXPECT_TRUE(action->isSeparator()) << expected[m].first << " " << k;
        continue;
      }
      EXPECT_EQ(action->text(), QString::fromLatin1(e.caption));
      // An empty text gives an empty key sequence, so entries without a shortcut are checked too.
      EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(e.shortcut))) << e.caption;
      // A missing property reads as 0, so a 0 in the table also fits an entry that has no help
      // context set.
      EXPECT_EQ(action->property("helpContext").toInt(), e.help_context) << e.caption;
    }
  }
}

TEST(MainView, MenuEntryRunsItsHandler) {
  GuiWorld world;
  world.Start();
  // Differs from the defaults, so that the restored letters in the file prove the handler ran.
  world.program().app().settings.OptionString = "hz";
  world.program().main_view()->action("RestoreDefaults1")->trigger();
  ASSERT_EQ(world.boxes.size(), 1u);
  EXPECT_EQ(world.boxes[0].caption, "Surfkeep");
  EXPECT_EQ(world.boxes[0].text, "Defaults restored");
  EXPECT_EQ(world.boxes[0].icon, QMessageBox::Information);
  EXPECT_EQ(world.boxes[0].buttons, QMessageBox::Ok);
  EXPECT_NE(world.ReadFile("C:\\SURFKEEP\\Surfkeep.CFG").find("OPT=hfgtasnb\r\n"),
            std::string::npos);
}

// The window manager learns the fixed size when the window is made, before
// it is shown: a size fixed only later leaves it offering a maximise button.
TEST(MainView, SizeIsFixedBeforeTheWindowIsFirstShown) {
  GuiWorld world;
  world.Start();
  gui::MainView* view = world.program().main_view();
  // Guards the point of the test: the limits below must be those from before the first showing.
  ASSERT_FALSE(view->isVisible());
  EXPECT_EQ(view->minimumSize(), view->maximumSize());
  // The client area alone takes 188 rows; the menu bar comes on top of that.
  EXPECT_GE(view->minimumHeight(), 188);
  world.program().Show();
  EXPECT_EQ(view->size(), view->minimumSize());
}

TEST(MainView, EnterPressesTheFocusedButton) {
  // The main Enter key and the one on the number pad have different key codes, and both must work.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    GuiWorld world;
    world.Start();
    world.program().Show();
    // No bookmark file: the command's error box shows that the button ran.
    QPushButton* button = world.program().main_view()->button("ScanBookButton");
    button->setFocus();
    // Qt marks keys of the number pad with a modifier, so a handler that insists on no modifiers
    // would miss this key.
    QKeyEvent press(QEvent::KeyPress, key,
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    // Exactly one box: the button ran, and ran once.
    ASSERT_EQ(world.boxes.size(), 1u) << key;
    EXPECT_EQ(world.boxes[0].text, "INPUT FILE NOT FOUND ! \n\nCheck Options/ Configure !");
  }
}

// The size in device-independent pixels stays 400x128 so that the layout does not move. At ratio
// 1.5 the double-size picture is used and scaled down rather than the small one scaled up; its 800
// pixels count as 400.
TEST(MainView, ProductPictureIsSharpOnHighDensityScreens) {
  struct Case {
    qreal ratio;
    QSize pixels;
  };
  for (Case c :
       {Case{1.0, QSize(400, 128)}, Case{2.0, QSize(800, 256)}, Case{1.5, QSize(800, 256)}}) {
    QPixmap picture = gui::ProductPicture(c.ratio);
    EXPECT_EQ(picture.size(), c.pixels) << c.ratio;
    EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(400, 128)) << c.ratio;
  }
}

TEST(MainView, FirstStartShowsTheConfigurationMessageOnce) {
  GuiWorld world(/*configured=*/false);
  world.Start();
  // One box in the whole start-up, so the message is not repeated.
  ASSERT_EQ(world.boxes.size(), 1u);
  EXPECT_EQ(world.boxes[0].caption, "Surfkeep Information");
  EXPECT_EQ(world.boxes[0].text,
            "Configuration must be set on the first run or when reinstalling Navigator or "
            "Surfkeep!\n\nGo to Options /Configure to set paths to Navigator.");
}

TEST(MainView, ClosingAsksToSaveChangedOptionsAndEndsTheWindow) {
  GuiWorld world;
  world.Start();
  gui::MainView* view = world.program().main_view();
  bool ended = false;
  view->on_closed = [&] { ended = true; };
  view->show();
  // Makes the current letters differ from the saved ones; without a difference closing asks
  // nothing, as the exit entry's test shows.
  shell::SetLetter(world.program().app().settings, true, 'p');
  // Queued before the close, because the question is asked and answered inside it.
  world.answers.push_back(QMessageBox::Yes);
  view->close();
  EXPECT_TRUE(ended);
  EXPECT_FALSE(view->isVisible());
  EXPECT_TRUE(world.program().main_win().Closed());
  ASSERT_EQ(world.boxes.size(), 1u);
  EXPECT_EQ(world.boxes[0].caption, "Surfkeep Question");
  EXPECT_EQ(world.boxes[0].text, "Save current options before exit ?");
  EXPECT_EQ(world.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
  // The added p stands at the end of the stored letters, and Yes has written it to the file.
  EXPECT_NE(world.ReadFile("C:\\SURFKEEP\\Surfkeep.CFG").find("OPT=hfgtasnbp\r\n"),
            std::string::npos);
}

TEST(MainView, ExitEntryClosesTheWindow) {
  GuiWorld world;
  world.Start();
  gui::MainView* view = world.program().main_view();
  bool ended = false;
  view->on_closed = [&] { ended = true; };
  view->show();
  view->action("Wxit1")->trigger();
  EXPECT_TRUE(ended);
  EXPECT_FALSE(view->isVisible());
  EXPECT_TRUE(world.boxes.empty()) << "nothing changed, nothing asked";
}

}  // namespace

namespace {

// The letter z in the options closes the program after a scan started by the button, even one that
// failed. The same scan started from the menu leaves the window open.
TEST(MainView, ScanCacheButtonWithAutoCloseClosesAfterTheErrorButTheMenuEntryDoesNot) {
  GuiWorld world;
  world.Start();
  gui::MainView* view = world.program().main_view();
  bool ended = false;
  view->on_closed = [&] { ended = true; };
  view->show();
  world.program().app().settings.OptionString = "hfgtasnbz";
  // No FAT.DB in this world: the scan fails with its error box.
  view->action("ScanCache1")->trigger();
  // The scan has come back with its error by now, so an open window below means that the menu
  // entry ignored z.
  ASSERT_EQ(world.boxes.size(), 1u);
  EXPECT_EQ(world.boxes[0].text, "INPUT FILE NOT FOUND ! \n\nCheck Options/ Configure !");
  EXPECT_TRUE(view->isVisible());
  EXPECT_FALSE(ended);

  view->button("ScanCacheButton")->click();
  // The second box shows that the button scanned too before it closed the window.
  EXPECT_EQ(world.boxes.size(), 2u);
  EXPECT_TRUE(ended);
  EXPECT_FALSE(view->isVisible());
}

}  // namespace

namespace {

// A close that reaches the window while a command still runs is not lost:
// the window closes once the command has returned.
TEST(MainView, CloseDuringACommandClosesTheWindowWhenItReturns) {
  // The close is sent from inside the scan's error box, when the command is still on the call
  // stack. It must be remembered and carried out after the command has returned, but before the
  // trigger does.
  GuiWorld world;
  world.Start();
  gui::MainView* view = world.program().main_view();
  bool ended = false;
  view->on_closed = [&] { ended = true; };
  view->show();
  // Kept so that the new hook can pass the box on to it; nothing else would answer the box.
  auto answer_box = world.program().ui().before_box;
  world.program().ui().before_box = [&](QMessageBox& box) {
    view->close();  // the error box of the scan is open
    EXPECT_FALSE(ended) << "the command is still running";
    answer_box(box);
  };
  view->action("ScanCache1")->trigger();
  EXPECT_EQ(world.boxes.size(), 1u);
  EXPECT_TRUE(ended);
  EXPECT_TRUE(world.program().main_win().Closed());
  EXPECT_FALSE(view->isVisible());
}

}  // namespace

// Go / Export web archive...: the file chooser names the package (its ending
// added), the export runs, and the result box gives the counts.
TEST(MainView, ExportWebArchiveAsksForANameAndReportsTheCount) {
  GuiWorld world;
  world.Start();
  navfixture::Profile profile = navfixture::DemoProfile();
  // Written where the world's settings file expects Navigator, so FAT.DB and the cache files are
  // found.
  navfixture::WriteProfile(world.Host("C:\\NETSCAPE\\"), profile);
  world.program().app().settings.OptionString = "hfgtasnbe";  // the exact index
  // Has no ending, so that the program must add .wacz itself.
  const std::filesystem::path out = world.Host("C:\\") / "demo";
  bool chooser_seen = false;
  // Declared as std::function because the body passes itself to the timer, which a lambda held by
  // auto cannot do.
  std::function<void()> answer = [&] {
    // The chooser may not be up yet when the timer fires, or another widget may be modal. In
    // either case the function tries again after 20 ms, while the trigger below keeps the event
    // loop running.
    auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (chooser == nullptr) {
      QTimer::singleShot(20, answer);
      return;
    }
    chooser_seen = true;
    chooser->selectFile(QString::fromStdString(out.string()));
    // QFileDialog makes accept protected, but it is public in QDialog. The call is virtual, so the
    // chooser's own version still runs.
    static_cast<QDialog*>(chooser)->accept();
  };
  QTimer::singleShot(0, answer);
  world.program().main_view()->action("ExportWebArchive1")->trigger();
  EXPECT_TRUE(chooser_seen);
  ASSERT_EQ(world.boxes.size(), 1u);
  EXPECT_EQ(world.boxes[0].caption, "Surfkeep Result");
  // The profile holds more records than cache files or just as many; the difference is what the
  // box must report as having no file.
  EXPECT_TRUE(world.boxes[0].text.starts_with(
      std::to_string(profile.cache_files.size()) + " documents archived, " +
      std::to_string(profile.records.size() - profile.cache_files.size()) +
      " without a cache file."))
      << world.boxes[0].text;
  // A size above 1000 bytes shows that the package has content and is not just an empty file under
  // the right name.
  EXPECT_GT(std::filesystem::file_size(out.string() + ".wacz"), 1000u);
}
