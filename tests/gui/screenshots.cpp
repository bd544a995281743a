// Takes pictures of the main window, the progress window and the about box
// for the documentation:
//
//   surfkeep-gui-screenshots OUTPUT_DIR     (SURFKEEP_SOURCE_DIR names the source tree)
//
// Run it on a real display (for example under xvfb-run).
#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "gui_world.h"

namespace {

bool Save(QWidget* window, const QString& path) {
  QApplication::processEvents();
  QPixmap picture = window->grab();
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
  return ok ? 0 : 1;
}
