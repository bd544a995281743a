// The GUI program's command line and the copy of the shipped files into a
// program folder of the user's choice.
#include "gui/program.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>
#include <fstream>

#include "forms/shipped_files.h"
#include "gui_world.h"
#include "support/run_program.h"
#include "support/test_world.h"

namespace {

// ParseGuiOptions fills the options it is given and returns the error text, which is empty on
// success.
TEST(ParseGuiOptions, TakesOptionsThenUpToFourArguments) {
  struct Case {
    std::vector<std::string> words;
    std::string error;
    std::string prefix, program_dir;
    std::vector<std::string> args;
  };
  // A lone "--" ends the options, so the "--prefix" after it is an argument and needs no value.
  // Four arguments pass and a fifth is refused.
  const Case cases[] = {
      {{}, "", "", "", {}},
      {{"--prefix", "/p", "--program-dir", "C:\\SK", "!d", "/"}, "", "/p", "C:\\SK", {"!d", "/"}},
      {{"--", "--prefix"}, "", "", "", {"--prefix"}},
      {{"a", "b", "c", "d"}, "", "", "", {"a", "b", "c", "d"}},
      {{"a", "b", "c", "d", "e"}, "at most four arguments", "", "", {}},
      {{"--prefix"}, "--prefix needs a value", "", "", {}},
      {{"--frob"}, "unknown option --frob", "", "", {}},
  };
  for (const Case& c : cases) {
    gui::GuiOptions o;
    std::string error = gui::ParseGuiOptions(c.words, o);
    EXPECT_EQ(error, c.error);
    // After an error the contents of the options are left unchecked; callers should not count on
    // them.
    if (!c.error.empty()) continue;
    EXPECT_EQ(o.prefix, c.prefix);
    EXPECT_EQ(o.program_dir, c.program_dir);
    EXPECT_EQ(o.args, c.args);
  }
}

// --help prints the usage and opens no window: it works without a display.
TEST(GuiProgram, HelpPrintsTheUsageWithoutADisplay) {
  testing_support::TempDir scratch;
  // env -u takes the display variables and the Qt platform choice out of the child's environment
  // only, so this test process keeps its own.
  auto r = testing_support::RunProgram(
      scratch.path(), {"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u",
                       "QT_QPA_PLATFORM", SURFKEEP_GUI_BIN, "--help"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.rfind("Usage: surfkeep [--prefix DIR] [--program-dir DOSPATH]", 0), 0u) << r.out;
  EXPECT_EQ(r.err, "");
}

TEST(ShippedFiles, AreCopiedWhereMissingAndNeverReplaced) {
  testing_support::TempDir to;
  std::filesystem::path from = gui_testing::AssetDir();
  // Given the path of a program, the function returns the folder that holds the shipped files,
  // here the asset folder itself.
  ASSERT_EQ(forms::ShippedFilesDir(from / "surfkeep"), from);
  {
    // The inner block closes the stream, so the text is on disk before the copy looks at the
    // folder.
    std::ofstream mine(to.path() / "webguide.htm");
    mine << "my own guide";
  }
  int copied = forms::CopyMissingShippedFiles(from, to.path());
  // More than four means at least five, as many as the names checked below.
  EXPECT_GT(copied, 4);
  for (const char* name : {"Surfkeep.hlp", "WINHELP.HLP", "bkground.jpg",
                           "help/surfkeep/contents.htm", "help/winhelp/contents.htm"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(to.path() / name)) << name;
  }
  std::ifstream guide(to.path() / "webguide.htm");
  std::string text((std::istreambuf_iterator<char>(guide)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "my own guide");
  EXPECT_FALSE(std::filesystem::exists(to.path() / "CMakeLists.txt")) << "only shipped files";
  // A second run finds every file in place, the user's own guide included, and copies nothing.
  EXPECT_EQ(forms::CopyMissingShippedFiles(from, to.path()), 0);
}

TEST(GuiProgram, StartUpWritesTheIconAndSetsTheTraceFlag) {
  testing_support::TempDir prefix;
  gui::GuiOptions options;
  options.prefix = prefix.path().string();
  options.program_dir = "C:\\Surf\\";
  options.args = {"!d"};
  // Only the prefix folder exists so far. The test never creates C:\Surf, so the files checked
  // below show that Start made it.
  gui::GuiProgram program(options, gui_testing::AssetDir() / "surfkeep");
  // Answer the first-start box as it opens.
  program.ui().before_box = [](QMessageBox& box) {
    // Must be set before Start, which would otherwise wait in the box for a user. The timer fires
    // once the box's loop runs, and with the box as its context it is dropped if the box goes
    // first.
    QTimer::singleShot(0, &box, [&box] { box.button(QMessageBox::Ok)->click(); });
  };
  ASSERT_EQ(program.Start(), 0);
  EXPECT_TRUE(program.app().TraceMode);
  EXPECT_EQ(program.app().ProgramDir, "C:\\Surf\\");
  EXPECT_TRUE(std::filesystem::is_regular_file(program.app().env.ToHost("C:\\Surf\\surfkico.gif")));
  EXPECT_TRUE(std::filesystem::is_regular_file(program.app().env.ToHost("C:\\Surf\\Surfkeep.hlp")));
  EXPECT_EQ(program.app().help->HelpFile, "Surfkeep.hlp");
  EXPECT_NE(program.app().starter, nullptr);
  EXPECT_NE(program.app().dde, nullptr);
  EXPECT_NE(program.app().registry, nullptr);
}

}  // namespace
