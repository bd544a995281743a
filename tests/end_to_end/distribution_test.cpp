// The distribution medium tried as a new user would: copied into a fresh
// prefix and installed with the Program Manager stand-in running; the menu
// entries validate and the installed program starts from its entry's Exec
// line; then the installed copy uninstalls and the prefix and the menus are
// as they were.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "../progman/exec_line.h"
#include "e2e_support.h"
#include "win/stores/help.h"

namespace fs = std::filesystem;

namespace {

using testing_support::EntryValue;
using testing_support::ExecArguments;
using testing_support::ProcessesWith;
using testing_support::RunProgram;
using testing_support::SetupProcessWorld;
using testing_support::Slurp;
using testing_support::Tree;

// The processes whose program is this host file.
std::vector<pid_t> ProcessesOf(const fs::path& program) {
  std::vector<pid_t> out;
  std::error_code ec;
  fs::path want = fs::canonical(program, ec);
  for (const fs::path& folder : testing_support::ProcessFolders()) {
    std::error_code link_ec;
    fs::path exe = fs::read_symlink(folder / "exe", link_ec);
    if (!link_ec && exe == want)
      out.push_back(static_cast<pid_t>(std::stoi(folder.filename().string())));
  }
  return out;
}

TEST(Distribution, InstallsIntoAFreshPrefixAndUninstallsWithoutATrace) {
#ifndef SURFKEEP_DISTRIBUTION
  GTEST_SKIP() << "built without the window programs";
#else
  SetupProcessWorld w;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  fs::path dist = w.prefix / "drive_c" / "DIST";
  fs::copy(SURFKEEP_DISTRIBUTION, dist, fs::copy_options::recursive);
  for (const char* f :
       {"SETUP.EXE", "SURFKEEP.EXE", "SETUP.INI", "SETUP.MON", "readme.txt", "NOTEPAD.EXE",
        "PROGMAN.EXE", "webguide.htm", "bkground.jpg", "Surfkeep.hlp"}) {
    ASSERT_TRUE(fs::is_regular_file(dist / f)) << f;
  }
  // The medium's programs carry no symbols or debug data, and the space the
  // medium asks for is what its files take.
  uintmax_t medium_bytes = 0;
  for (const auto& e : fs::directory_iterator(dist)) medium_bytes += fs::file_size(e.path());
  for (const char* program : {"SETUP.EXE", "SURFKEEP.EXE", "NOTEPAD.EXE", "PROGMAN.EXE"}) {
    auto sections =
        RunProgram(w.temp.path(), {"/usr/bin/readelf", "-S", "-W", (dist / program).string()});
    ASSERT_EQ(sections.code, 0) << sections.err;
    EXPECT_EQ(sections.out.find(".debug_"), std::string::npos) << program;
    EXPECT_EQ(sections.out.find(".symtab"), std::string::npos) << program;
  }
  const std::string ini = Slurp(dist / "SETUP.INI");
  const size_t need_at = ini.find("SpaceNeed=");
  ASSERT_NE(need_at, std::string::npos);
  EXPECT_LE(std::stoul(ini.substr(need_at + 10)), medium_bytes / 1024 + 5) << ini;
  // Nothing serves PROGMAN: the set-up starts the medium's stand-in, as
  // SETUP.EXE finds it beside itself.
  ::setenv("SURFKEEP_PROGMAN_STANDIN", (dist / "PROGMAN.EXE").c_str(), 1);
  const auto prefix_before = Tree(w.prefix);
  const auto data_before = Tree(w.data);
  const auto config_before = Tree(w.config);

  auto r = w.Cli({"--program", "C:\\DIST\\SETUP.EXE", "--cwd", "C:\\DIST", "--answer", "no",
                  "install", "--path", "c:\\surfkeep", "--group", "Surfkeep"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("[Surfkeep] SETUP IS COMPLETE!\n[SETUP QUESTION] Run SURFKEEP.EXE now ?\n"
                       "answer: no\n"),
            std::string::npos)
      << r.err;
  fs::path installed = w.prefix / "drive_c" / "SURFKEEP";
  for (const char* f : {"SURFKEEP.EXE", "SETUP.EXE", "SETUP.INI", "SETUP.MON", "webguide.htm",
                        "bkground.jpg", "Surfkeep.hlp", "HELP/SURFKEEP/contents.htm"}) {
    EXPECT_TRUE(fs::is_regular_file(installed / f)) << f;
  }
  EXPECT_TRUE(fs::is_regular_file(w.prefix / "drive_c" / "WINDOWS" / "NOTEPAD.EXE"));
  const std::vector<std::string> standin{(dist / "PROGMAN.EXE").string(), w.prefix.string()};
  EXPECT_EQ(ProcessesWith(standin).size(), 1u);
  // The installed program's help finds its pages in the folders the script
  // made (in capitals), for the contents and every context.
  {
    win::Env env(w.prefix);
    win::StreamHelpViewer no_viewer(nullptr);
    win::Help help(env, no_viewer);
    help.SetSearchDirs({"C:\\SURFKEEP\\", "C:\\WINDOWS\\"});
    EXPECT_EQ(help.PageFor("WINHELP.HLP", win::HelpCommand::Contents, 0).filename(), "usehelp.htm");
    for (unsigned long context : {0ul, 1ul, 4ul, 15ul, 16ul, 18ul, 28ul, 38ul}) {
      EXPECT_FALSE(help.PageFor("Surfkeep.hlp", win::HelpCommand::Context, context).empty())
          << context;
    }
  }

  // The menu: a folder entry, a menu file and one item per program.
  std::vector<fs::path> entries;
  for (const auto& e : fs::directory_iterator(w.data / "applications")) entries.push_back(e.path());
  ASSERT_EQ(entries.size(), 2u);
  std::string surfkeep_entry;
  for (const fs::path& e : entries) {
    auto v = RunProgram(w.temp.path(), {"/usr/bin/desktop-file-validate", e.string()});
    EXPECT_EQ(v.code, 0) << v.out << v.err;
    std::string text = Slurp(e);
    if (EntryValue(text, "Name") == "SURFKEEP") surfkeep_entry = text;
  }
  ASSERT_FALSE(surfkeep_entry.empty());
  EXPECT_EQ(EntryValue(surfkeep_entry, "Path"), fs::canonical(installed).string());
  EXPECT_EQ(EntryValue(surfkeep_entry, "Icon"), fs::canonical(installed / "SURFKEEP.PNG").string());

  // The installed program starts from its Exec line and finds its folder:
  // it writes its icon file beside itself. The line runs the prefix's own
  // Program Manager, so it works when the medium has gone.
  std::vector<std::string> exec = ExecArguments(EntryValue(surfkeep_entry, "Exec"));
  ASSERT_GE(exec.size(), 2u);
  EXPECT_EQ(exec[0], fs::canonical(w.prefix / "drive_c" / "WINDOWS" / "PROGMAN.EXE").string());
  fs::path moved = w.temp.path() / "medium";
  fs::rename(dist, moved);
  auto started = RunProgram(w.temp.path(), exec);
  EXPECT_EQ(started.code, 0) << started.err;
  bool icon = false;
  for (int i = 0; i < 100 && !icon; ++i) {
    icon = fs::exists(installed / "surfkico.gif");
    if (!icon) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(icon);
  std::vector<pid_t> running = ProcessesOf(installed / "SURFKEEP.EXE");
  EXPECT_EQ(running.size(), 1u);
  for (pid_t pid : running) ::kill(pid, SIGTERM);
  for (int i = 0; i < 100 && !ProcessesOf(installed / "SURFKEEP.EXE").empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }

  fs::rename(moved, dist);
  // The installed uninstall finds no server and starts the prefix's own
  // Program Manager, which deletes the group.
  for (pid_t pid : ProcessesWith(standin)) ::kill(pid, SIGTERM);
  for (int i = 0; i < 100 && !ProcessesWith(standin).empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::unsetenv("SURFKEEP_PROGMAN_STANDIN");

  // The installed copy uninstalls: every file, the shared NOTEPAD.EXE and
  // PROGMAN.EXE and the menu group go.
  auto u = w.Cli({"--program", "C:\\SURFKEEP\\SETUP.EXE", "--cwd", "C:\\SURFKEEP", "--answer",
                  "yes", "--answer", "yes", "--answer", "yes", "start"});
  EXPECT_EQ(u.code, 0) << u.err;
  EXPECT_NE(u.err.find("[Surfkeep] \nUNINSTALL IS COMPLETE!\n"), std::string::npos) << u.err;
  // Only the environment's DDE sockets are left, no trace of the
  // installation.
  auto prefix_after = Tree(w.prefix);
  std::erase_if(prefix_after, [](const auto& e) { return e.first.rfind("dde", 0) == 0; });
  EXPECT_EQ(prefix_after, prefix_before);
  EXPECT_EQ(Tree(w.data), data_before);
  EXPECT_EQ(Tree(w.config), config_before);
  const std::vector<std::string> installed_standin{
      win::Env(w.prefix).ToHost("C:\\WINDOWS\\PROGMAN.EXE").string(), w.prefix.string()};
  // The stand-in that the uninstall started ends by itself soon after it.
  bool ended = false;
  for (int i = 0; i < 300 && !ended; ++i) {
    ended = ProcessesWith(installed_standin).empty();
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(ended);
  for (pid_t pid : ProcessesWith(installed_standin)) ::kill(pid, SIGTERM);
  ::unsetenv("QT_QPA_PLATFORM");
#endif
}

}  // namespace
