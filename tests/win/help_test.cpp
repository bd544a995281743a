// The help layer: map files beside the program, pages by contents and by
// context, the search of the program's and the Windows folder, and quit.
#include "win/stores/help.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "support/test_world.h"
#include "win/paths/env.h"

namespace {

// Stands in for the real viewer and keeps each call as text in order, so a test can compare the
// whole sequence. Only the file name is kept, since the temporary folder's path differs between
// runs.
class RecordingViewer : public win::HelpViewer {
 public:
  std::vector<std::string> events;
  void ShowPage(const std::filesystem::path& page) override {
    events.push_back("show " + page.filename().string());
  }
  void CloseHelp() override { events.push_back("close"); }
};

class HelpTest : public ::testing::Test {
 protected:
  // The map mixes forms the reader must cope with: a comment, blanks around the key and value,
  // both kinds of slash, and a line without "=".
  HelpTest() : env_(temp_.path()), help_(env_, viewer_) {
    Write(
        "C:\\SK\\Surfkeep.hlp",
        "; a comment\r\nCONTENTS=pages/contents.htm\r\n 4 = pages\\scan.htm \r\n"
        "9=pages/missing.htm\r\n99=../outside.htm\r\n7=help/installed/page.htm\r\nnot a line\r\n");
    Write("C:\\SK\\pages\\contents.htm", "<html>contents</html>");
    Write("C:\\SK\\pages\\scan.htm", "<html>scan</html>");
    // Folders as the installer makes them from its script: in capitals.
    Write("C:\\SK\\HELP\\INSTALLED\\page.htm", "<html>installed</html>");
    // This file really exists, so context 99 must fail because its page lies outside the help's
    // folder and not because it is missing.
    Write("C:\\outside.htm", "<html>outside</html>");
    // The key is in small letters here, and the contents must be found all the same.
    Write("C:\\WINDOWS\\WINHELP.HLP", "contents=using.htm\n");
    Write("C:\\WINDOWS\\using.htm", "<html>using</html>");
    help_.SetSearchDirs({"C:\\SK\\", "C:\\WINDOWS\\"});
    help_.HelpFile = "Surfkeep.hlp";
  }

  // Binary mode keeps the line ends exactly as the test spells them.
  void Write(const std::string& dos, const std::string& text) {
    std::filesystem::path host = env_.ToHost(dos);
    std::filesystem::create_directories(host.parent_path());
    std::ofstream(host, std::ios::binary) << text;
  }

  // Members are built in this order and destroyed in reverse. The environment needs the folder's
  // path, and the help needs the environment and the viewer, so reordering them would break the
  // constructor.
  testing_support::TempDir temp_;
  win::Env env_;
  RecordingViewer viewer_;
  win::Help help_;
};

TEST_F(HelpTest, ShowsContentsAndContextPages) {
  struct Case {
    win::HelpCommand command;
    unsigned long data;
    std::string page;  // empty: nothing found
  };
  const Case cases[] = {
      {win::HelpCommand::Contents, 0, "contents.htm"},
      {win::HelpCommand::Context, 4, "scan.htm"},
      {win::HelpCommand::Context, 5, "contents.htm"},  // unknown context: the contents
      {win::HelpCommand::Context, 9, ""},              // its page is missing
      {win::HelpCommand::Context, 99, ""},             // outside the help's folder
      {win::HelpCommand::Context, 7, "page.htm"},      // its folders spelled otherwise
  };
  for (const Case& c : cases) {
    // PageFor only looks the page up. The viewer is not called, which is why the event list below
    // holds a single entry. An empty path has an empty file name, matching the cases that find
    // nothing.
    std::filesystem::path page = help_.PageFor("Surfkeep.hlp", c.command, c.data);
    EXPECT_EQ(page.filename().string(), c.page) << c.data;
  }
  EXPECT_TRUE(help_.HelpContext(4));
  // A page that cannot be found gives false and leaves the viewer alone.
  EXPECT_FALSE(help_.WinHelp("Surfkeep.hlp", win::HelpCommand::Context, 9));
  EXPECT_EQ(viewer_.events, std::vector<std::string>{"show scan.htm"});
}

TEST_F(HelpTest, FindsHelpFilesInTheSearchFoldersCaseBlind) {
  // A bare name is looked for in the search folders, and this one is found in C:\WINDOWS. The next
  // call gives a full path in another case.
  EXPECT_TRUE(help_.WinHelp("winhelp.hlp", win::HelpCommand::Contents));
  EXPECT_TRUE(help_.WinHelp("C:\\sk\\SURFKEEP.HLP", win::HelpCommand::Contents));
  EXPECT_FALSE(help_.WinHelp("NOHELP.HLP", win::HelpCommand::Contents));
  EXPECT_EQ(viewer_.events, (std::vector<std::string>{"show using.htm", "show contents.htm"}));
}

TEST_F(HelpTest, QuitClosesOnlyAShownHelp) {
  // Quit succeeds even when no help is shown, but then sends no close to the viewer.
  EXPECT_TRUE(help_.WinHelp("Surfkeep.hlp", win::HelpCommand::Quit));
  EXPECT_TRUE(viewer_.events.empty());
  help_.HelpContext(4);
  EXPECT_TRUE(help_.Showing());
  help_.WinHelp("Surfkeep.hlp", win::HelpCommand::Quit);
  EXPECT_FALSE(help_.Showing());
  EXPECT_EQ(viewer_.events, (std::vector<std::string>{"show scan.htm", "close"}));
}

TEST(ShippedHelp, EveryContextOfTheProgramHasItsPage) {
  const char* source = std::getenv("SURFKEEP_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::filesystem::path assets = std::filesystem::path(source) / "assets";
  auto map = win::ReadHelpMap(assets / "Surfkeep.hlp");
  // This list is kept by hand, so a context number missing from it is not checked.
  for (const char* key : {"CONTENTS", "1", "4", "15", "16", "18", "28", "38"}) {
    ASSERT_TRUE(map.count(key)) << key;
    // The map's paths are joined as host paths without any DOS conversion, so in the shipped file
    // they need forward slashes and the exact case.
    EXPECT_TRUE(std::filesystem::is_regular_file(assets / map[key])) << key;
  }
  auto using_help = win::ReadHelpMap(assets / "WINHELP.HLP");
  EXPECT_TRUE(std::filesystem::is_regular_file(assets / using_help["CONTENTS"]));
}

TEST(HelpMapTest, AFifoInPlaceOfTheHelpFileGivesNoMapAndNoHang) {
  // Opening a FIFO for reading normally blocks until a writer appears. Left unhandled, the alarm
  // signal ends the process.
  alarm(60);  // a hang ends the test instead of the run
  testing_support::TempDir t;
  ASSERT_EQ(::mkfifo((t.path() / "Surfkeep.hlp").c_str(), 0600), 0);
  EXPECT_TRUE(win::ReadHelpMap(t.path() / "Surfkeep.hlp").empty());
  // Cancels the alarm, which would otherwise end a later test in the same process.
  alarm(0);
}

}  // namespace
