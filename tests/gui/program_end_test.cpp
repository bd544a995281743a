// The window program's end after a fatal box: the box's exception unwinds to
// where the event loop called the program, the loops end with exit code 1,
// and nothing the program had open stays behind (no temporary of a page).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "gui_world.h"
#include "navfixture.h"
#include "support/host_limits.h"

namespace {

using gui_testing::GuiWorld;

// The temporary files of the writers below a folder (".~NAME....tmp", "@FILE.TMP").
std::vector<std::string> Temporaries(const std::filesystem::path& root) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    std::string name = entry.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name.rfind(".~", 0) == 0 || (name.size() > 4 && name.ends_with(".tmp"))) {
      out.push_back(entry.path().string());
    }
  }
  return out;
}

struct EndWorld : GuiWorld {
  EndWorld() {
    navfixture::WriteProfile(Host("C:\\NETSCAPE\\CACHE\\FAT.DB").parent_path().parent_path(),
                             navfixture::DemoProfile());
    WriteFile("C:\\SURFKEEP\\CACHE.HTM", "the old page");
    Start();
    program().Show();
  }
  // Runs the program's event loop with the file-size limit of a full disk
  // (the page of the demo cache does not fit) until it ends; its exit code.
  int RunLoop(const std::function<void()>& press) {
    testing_support::ScopedLimit full_disk(RLIMIT_FSIZE, 1500);
    QTimer::singleShot(0, press);
    return QApplication::exec();
  }
};

TEST(ProgramEnd, FatalBoxWhileThePageIsWrittenEndsTheLoopWithCodeOne) {
  EndWorld world;
  gui::GuiProgram& program = world.program();
  const int code = world.RunLoop([&] { program.main_view()->button("ScanCacheButton")->click(); });
  EXPECT_EQ(code, 1);
  ASSERT_EQ(world.boxes.size(), 1u);
  EXPECT_EQ(world.boxes[0].caption, "Surfkeep ERROR");
  EXPECT_EQ(world.ReadFile("C:\\SURFKEEP\\CACHE.HTM"), "the old page");
  EXPECT_EQ(Temporaries(world.Host("C:\\SURFKEEP\\")), std::vector<std::string>{});
}

TEST(ProgramEnd, FatalBoxInTheSaveDialogsLoopEndsEveryLoop) {
  // The save runs inside the save dialog's own loop: the box's exception
  // stops at the dialog's button, the dialog's loop returns and throws it on
  // through the main window's command, and the main loop ends.
  EndWorld world;
  gui::GuiProgram& program = world.program();
  const int code = world.RunLoop([&] {
    QTimer::singleShot(0, [&] {
      program.save_view()->addrLine()->setText(QStringLiteral("/"));
      program.main_win().SaveDlg.TypeAddress("/");
      program.save_view()->doSaveButton()->click();
    });
    program.main_view()->action("SavePages1")->trigger();
  });
  EXPECT_EQ(code, 1);
  ASSERT_FALSE(world.boxes.empty());
  // The fatal box is the last: nothing of the run goes on after it.
  EXPECT_EQ(world.boxes.back().caption, "Surfkeep ERROR") << world.boxes.back().text;
  EXPECT_EQ(Temporaries(world.Host("C:\\SURFKEEP\\")), std::vector<std::string>{});
}

}  // namespace
