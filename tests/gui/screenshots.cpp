// Takes pictures of the main window, the progress window, the about box and
// the options, configure and save dialogs for the documentation:
//
//   surfkeep-gui-screenshots OUTPUT_DIR     (SURFKEEP_SOURCE_DIR names the source tree)
//
// At a scale factor above 1 (QT_SCALE_FACTOR=2) it takes the main window
// only, as main-window-scale-2.png, to show the picture on a high-density
// screen.
//
// Run it on a display with a window manager, so that the pictures show the
// frames and captions, for example:
//
//   xvfb-run -a sh -c 'twm -f tests/gui/screenshots.twmrc 2>/dev/null & sleep 1;
//                      surfkeep-gui-screenshots docs'
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "gui_world.h"

namespace {

// Lets the window manager frame and place the window.
void Settle() {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 400) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The window as the screen shows it, with the frame and caption a window
// manager drew; without a screen to read, the window's own contents.
bool Save(QWidget* window, const QString& path) {
  Settle();
  QPixmap picture;
  QScreen* screen = window->screen();
  if (screen != nullptr && QGuiApplication::platformName() == QLatin1String("xcb")) {
    QRect frame = window->frameGeometry();
    picture = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  }
  if (picture.isNull()) picture = window->grab();
  if (picture.save(path, "PNG")) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: surfkeep-gui-screenshots OUTPUT_DIR\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
  gui_testing::GuiWorld world;
  world.Start();
  gui::GuiProgram& program = world.program();
  program.Show();
  const qreal ratio = program.main_view()->devicePixelRatioF();
  if (ratio > 1.0) {
    return Save(program.main_view(), out + QStringLiteral("main-window-scale-%1.png").arg(ratio))
               ? 0
               : 1;
  }
  bool ok = Save(program.main_view(), out + "main-window.png");

  shell::App& app = program.app();
  app.wait.Show();
  app.wait.SetLine(2, "making cache index");
  app.wait.SetLine(3, "found links: 120");
  ok = Save(program.wait_view(), out + "progress-window.png") && ok;
  app.wait.Close();

  QTimer::singleShot(100, [&] {
    ok = Save(program.about_view(), out + "about-box.png") && ok;
    program.about_view()->okButton()->click();
  });
  program.main_view()->action("AboutSurfkeep1")->trigger();

  QTimer::singleShot(100, [&] {
    ok = Save(program.options_view(), out + "options-dialog.png") && ok;
    program.options_view()->control("OptionsCancelButton")->click();
  });
  program.main_view()->action("SetOptions1")->trigger();

  QTimer::singleShot(100, [&] {
    ok = Save(program.configure_view(), out + "configure-dialog.png") && ok;
    program.configure_view()->cancelButton()->click();
  });
  program.main_view()->action("Configure1")->trigger();

  QTimer::singleShot(100, [&] {
    // An address typed as a user types it proposes the folder name.
    for (QChar c : QStringLiteral("www.example.com/")) {
      QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(program.save_view()->addrLine(), &key);
    }
    ok = Save(program.save_view(), out + "save-dialog.png") && ok;
    program.save_view()->cancelButton()->click();
  });
  program.main_view()->action("SavePages1")->trigger();
  return ok ? 0 : 1;
}
