// surfkeep-setup-cli run as a process: its usage errors, the control texts on
// stdout, the boxes on stderr, and its exit codes.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "e2e_support.h"
#include "setup/script.h"

namespace fs = std::filesystem;

namespace {

using testing_support::ProcessesWith;
using testing_support::SetupProcessWorld;

void Write(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// The reload and the group's removal are posted: Program Manager may carry
// them out after setup has ended. Waits up to 10 s for done() to hold.
bool Eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 200; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

TEST(SetupCli, UsageErrors) {
  SetupProcessWorld w;
  for (std::vector<std::string> args : {std::vector<std::string>{},
                                        {"frobnicate"},
                                        {"--answer", "maybe", "start"},
                                        {"install", "--bogus", "x"},
                                        {"start", "--", "a", "b"},
                                        {"--prefix"}}) {
    auto r = w.Cli(args);
    EXPECT_EQ(r.code, 2) << (args.empty() ? "" : args[0]) << r.err;
    EXPECT_NE(r.err.find("usage: surfkeep-setup-cli"), std::string::npos);
  }
  auto help = w.Cli({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("install [--path TEXT] [--group TEXT]"), std::string::npos);
}

TEST(SetupCli, InstallsAndUninstallsWithTheProgramManagerStandin) {
  SetupProcessWorld w;
  ASSERT_TRUE(w.StartProgman());
  fs::path dist = w.prefix / "drive_c" / "DIST";
  Write(dist / "SETUP.INI", "[main]\r\nApplicName=Tool\r\nSpaceNeed=1\r\n");
  Write(dist / "TOOL.EXE", "tool");
  std::string mon;
  for (const char* line : {"+TOOL.EXE", "+SETUP.EXE", "-SETUP.INI", "-SETUP.MON"}) {
    mon += setup::ScrambleLine(line) + "\r\n";
  }
  Write(dist / "SETUP.MON", mon);
  Write(dist / "SETUP.EXE", "setup");
  auto before = testing_support::Tree(w.prefix);
  // A typed path in capitals arrives in small letters.
  auto r = w.Cli({"--program", "C:\\DIST\\SETUP.EXE", "--cwd", "C:\\DIST", "install", "--path",
                  "C:\\TOOL", "--group", "Tools"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "152: Disk space needed (kBytes): 1\n"
            "159: \n159: \n159: []\n159: [][][]\n"
            "152: FILE COPY DONE (4 files, 0 kB)\n");
  EXPECT_EQ(r.err, "[Tool] SETUP IS COMPLETE!\n[SETUP INFO] Click on Tool icon now !\n");
  EXPECT_EQ(testing_support::Slurp(w.prefix / "drive_c" / "TOOL" / "SETUP.INI"),
            "[main]\r\nApplicName=Tool\r\nSpaceNeed=0\r\nDef_Path=c:\\tool\r\nDef_Group=Tools\r\n");
  // Two folders, the group's entry and its two items.
  EXPECT_TRUE(Eventually([&] { return testing_support::Tree(w.data).size() == 5u; }));
  // The reload went out right before the conversation ended, and was still
  // carried out.
  const fs::path log = w.temp.path() / "progman.log";
  Eventually([&] { return testing_support::Slurp(log).find("Reload") != std::string::npos; });
  EXPECT_EQ(testing_support::Slurp(log),
            "[CreateGroup(Tools)][ShowGroup(Tools,1)][AddItem(C:\\TOOL\\SETUP.EXE,Uninstall)]"
            "[AddItem(C:\\TOOL\\TOOL.EXE)]\n[ReloadGroup(Tools)]\n");
  // The installed copy uninstalls at its start.
  auto u =
      w.Cli({"--program", "C:\\TOOL\\SETUP.EXE", "--cwd", "C:\\TOOL", "--answer", "yes", "start"});
  EXPECT_EQ(u.code, 0) << u.err;
  EXPECT_EQ(u.out,
            "152: Disk space needed (kBytes): 0\n159: "
            "[][][][][][][][][][][][][][][][][][][][][][][][][][][][][][]\n159: "
            "[][][][][][][][][][][][][][][][][][][][][][][][][]\n159: "
            "[][][][][][][][][][][][][][][][][][][][]\n159: \n152: REMOVED FILES: 4\n");
  EXPECT_EQ(u.err,
            "[SETUP QUESTION] Uninstall : Tool ?\nanswer: yes\n[Tool] \nUNINSTALL IS COMPLETE!\n");
  EXPECT_EQ(testing_support::Tree(w.prefix), before);
  EXPECT_TRUE(Eventually([&] { return testing_support::Tree(w.data).empty(); }));
  EXPECT_TRUE(testing_support::Tree(w.config).empty());
}

TEST(SetupCli, StartsTheProgramManagerStandinWhenNoneServes) {
  SetupProcessWorld w;
  ::unsetenv("SURFKEEP_PROGMAN_STANDIN");  // the build tree's stand-in
  fs::path dist = w.prefix / "drive_c" / "DIST";
  Write(dist / "SETUP.INI", "[main]\r\nApplicName=Tool\r\nSpaceNeed=1\r\n");
  Write(dist / "TOOL.EXE", "tool");
  std::string mon;
  for (const char* line : {"+TOOL.EXE", "-SETUP.INI", "-SETUP.MON"}) {
    mon += setup::ScrambleLine(line) + "\r\n";
  }
  Write(dist / "SETUP.MON", mon);
  auto r = w.Cli({"--program", "C:\\DIST\\SETUP.EXE", "--cwd", "C:\\DIST", "install", "--path",
                  "c:\\tool", "--group", "Tools"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "[Tool] SETUP IS COMPLETE!\n[SETUP INFO] Click on Tool icon now !\n");
  // The group's entry, its menu file and its item.
  EXPECT_TRUE(Eventually([&] { return testing_support::Tree(w.data).size() == 4u; }));
  const std::vector<std::string> standin{SURFKEEP_PROGMAN_BIN, w.prefix.string(), "--idle-exit"};
  EXPECT_EQ(ProcessesWith(standin).size(), 1u);
  // The next run finds it serving and starts no other.
  auto u =
      w.Cli({"--program", "C:\\TOOL\\SETUP.EXE", "--cwd", "C:\\TOOL", "--answer", "yes", "start"});
  EXPECT_EQ(u.err,
            "[SETUP QUESTION] Uninstall : Tool ?\nanswer: yes\n[Tool] \nUNINSTALL IS COMPLETE!\n");
  EXPECT_TRUE(Eventually([&] { return testing_support::Tree(w.data).empty(); }));
  // It ends by itself soon after setup's conversation, long before it would
  // be idle.
  bool ended = false;
  for (int i = 0; i < 300 && !ended; ++i) {
    ended = ProcessesWith(standin).empty();
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(ended);
  for (pid_t pid : ProcessesWith(standin)) ::kill(pid, SIGTERM);
}

TEST(SetupCli, FatalBoxEndsWithExitCodeOne) {
  SetupProcessWorld w;
  Write(w.prefix / "drive_c" / "DIST" / "SETUP.INI", "[main]\r\nSpaceNeed=1\r\n");
  auto r = w.Cli({"--program", "C:\\DIST\\SETUP.EXE", "--cwd", "C:\\DIST", "install", "--path",
                  "c:\\x", "--", "C:\\NOPE"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("[Error] Cannot establish DDE link to Program Manager.\n"),
            std::string::npos);
  EXPECT_NE(r.err.find("[SETUP ERROR] Source path does not exist:\n\nC:\\NOPE\n"),
            std::string::npos)
      << r.err;
  // A question with no answer left takes No, and says so.
  auto q = w.Cli(
      {"--program", "C:\\DIST\\SETUP.EXE", "--cwd", "C:\\DIST", "install", "--path", "/lst/"});
  EXPECT_EQ(q.code, 0);
  EXPECT_NE(q.err.find("answer: cancel (no answer given)\n[SETUP Error] File not found: SETUP.LST"),
            std::string::npos)
      << q.err;
}

TEST(SetupCli, ReadmeOpensInTheTextEditorThroughNotepad) {
  SetupProcessWorld w;
  fs::path dist = w.prefix / "drive_c" / "DIST";
  Write(dist / "SETUP.INI", "[main]\r\nSpaceNeed=1\r\n");
  Write(dist / "readme.txt", "read me");
  // The distribution's NOTEPAD.EXE is found beside SETUP.EXE first.
  fs::copy_file(SURFKEEP_NOTEPAD_BIN, dist / "NOTEPAD.EXE");
  fs::path opened = w.temp.path() / "opened.txt";
  testing_support::WriteScript(w.temp.path() / "editor.sh",
                               "printf '%s\\n' \"$1\" >> '" + opened.string() + "'\n");
  ::setenv("SURFKEEP_OPEN_WITH", (w.temp.path() / "editor.sh").c_str(), 1);
  auto r = w.Cli({"--program", "C:\\DIST\\SETUP.EXE", "--cwd", "C:\\", "readme"});
  ::unsetenv("SURFKEEP_OPEN_WITH");
  EXPECT_EQ(r.code, 0) << r.err;
  std::string line = testing_support::WaitForLines(opened, 1);
  EXPECT_EQ(line, fs::canonical(dist / "readme.txt").string() + "\n");
  // A prefix relative to the folder setup starts in: Notepad, started in
  // the DOS current folder, finds its environment all the same.
  ::setenv("SURFKEEP_OPEN_WITH", (w.temp.path() / "editor.sh").c_str(), 1);
  auto relative = testing_support::RunProgram(
      w.temp.path(), {"/usr/bin/env", "-C", w.temp.path().string(), SURFKEEP_SETUP_CLI, "--prefix",
                      w.prefix.filename().string(), "--program", "C:\\DIST\\SETUP.EXE", "--cwd",
                      "C:\\", "readme"});
  ::unsetenv("SURFKEEP_OPEN_WITH");
  EXPECT_EQ(relative.code, 0) << relative.err;
  EXPECT_EQ(relative.err.find("Unable to Run program"), std::string::npos) << relative.err;
  EXPECT_EQ(testing_support::WaitForLines(opened, 2), line + line);
}

// Where no viewer opens the file, Notepad shows the text in a window of its
// own; where it cannot show it at all, or cannot read it, setup reports a
// program that could not start.
TEST(SetupCli, ReadmeWithoutAViewer) {
  SetupProcessWorld w;
  fs::path dist = w.prefix / "drive_c" / "MEDIUM";
  Write(dist / "SETUP.INI", "[main]\r\nSpaceNeed=1\r\n");
  Write(dist / "readme.txt", "read me\r\n");
  fs::copy_file(SURFKEEP_NOTEPAD_BIN, dist / "NOTEPAD.EXE");
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const std::string saved_platform = platform != nullptr ? platform : "";
  const char* display = std::getenv("DISPLAY");
  const std::string saved_display = display != nullptr ? display : "";
  ::setenv("SURFKEEP_OPEN_WITH", "/bin/false", 1);
  auto readme = [&] {
    return w.Cli({"--program", "C:\\MEDIUM\\SETUP.EXE", "--cwd", "C:\\", "readme"});
  };
  // A window: Notepad runs on, showing the text, until it is closed.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  auto shown = readme();
  EXPECT_EQ(shown.code, 0);
  EXPECT_EQ(shown.err.find("Unable to Run program"), std::string::npos) << shown.err;
  // Its command line names the file as setup gave it.
  std::vector<pid_t> open_now = ProcessesWith({"C:\\MEDIUM\\readme.txt"});
  EXPECT_EQ(open_now.size(), 1u);
  for (pid_t pid : open_now) ::kill(pid, SIGTERM);
  // No display either.
  ::unsetenv("QT_QPA_PLATFORM");
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  auto nothing = readme();
  EXPECT_NE(nothing.err.find("[SETUP Error] Unable to Run program. Code=31\n"), std::string::npos)
      << nothing.err;
  // No file to show.
  fs::remove(dist / "readme.txt");
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  auto missing_file = readme();
  EXPECT_NE(missing_file.err.find("[SETUP Error] Unable to Run program. Code=2\n"),
            std::string::npos)
      << missing_file.err;
  ::unsetenv("SURFKEEP_OPEN_WITH");
  if (saved_platform.empty()) {
    ::unsetenv("QT_QPA_PLATFORM");
  } else {
    ::setenv("QT_QPA_PLATFORM", saved_platform.c_str(), 1);
  }
  if (!saved_display.empty()) ::setenv("DISPLAY", saved_display.c_str(), 1);
  // Without a Notepad the failure is reported with its code.
  fs::remove(dist / "NOTEPAD.EXE");
  auto missing = readme();
  EXPECT_EQ(missing.code, 0);
  EXPECT_NE(missing.err.find("[SETUP Error] Unable to Run program. Code=2\n"), std::string::npos)
      << missing.err;
}

}  // namespace
