// Program start: Windows command-line parsing and program resolution, and
// real starts of small scripts that report what they were given.
#include "win/programs/program_start.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "support/test_world.h"
#include "win/paths/env.h"

namespace {

using testing_support::TestWorld;

// Each row pairs a raw argument text with the vector it must split into. Blanks and tabs separate
// only outside quotes, so a"b c"d stays one argument, ab cd.
TEST(SplitWindowsArgumentsTest, RulesOfTheCRunTime) {
  struct Case {
    const char* text;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"", {}},
      {"  a\tb  ", {"a", "b"}},
      {"\"a b\" c", {"a b", "c"}},
      {"a\"b c\"d", {"ab cd"}},
      {"a\\\\b", {"a\\\\b"}},         // backslashes without a quote stay
      {"a\\\"b", {"a\"b"}},           // 1 backslash + quote: literal quote
      {"\"a\\\\\" b", {"a\\", "b"}},  // 2 backslashes + quote: one, and the quote closes
      {"\"a\"\"b\"", {"a\"b"}},       // "" inside quotes
      {"\"\"", {""}},
      {"x;y $(id) | 'q'", {"x;y", "$(id)", "|", "'q'"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(win::SplitWindowsArguments(c.text), c.args) << c.text;
  }
}

// Gives each test its own DOS world and a starter working in it. The scripts run as real
// processes, so the fixture also has to end them.
class ProgramStartTest : public ::testing::Test {
 protected:
  ~ProgramStartTest() override {
    // A script that ends in exec sleep 30 keeps the pid recorded in started(), so the signal
    // reaches the sleep itself and nothing lingers after the test.
    for (const auto& s : starter.started()) ::kill(s.pid, SIGKILL);
  }
  // A script at a DOS path; returns its host path.
  std::string Script(const std::string& dos, const std::string& body) {
    auto host = w.WriteFile(dos, "#!/bin/sh\n" + body);
    ::chmod(host.c_str(), 0755);
    return host.string();
  }
  // A script that writes its arguments, one per line, to C:\OUT\ARGS.TXT.
  std::string ArgsScript(const std::string& dos) {
    std::string out = w.Host("C:\\OUT").string();
    std::filesystem::create_directories(out);
    // The output path stands in single quotes and "$@" keeps each argument whole, so an argument
    // with a blank takes one line of ARGS.TXT. SHOW.TXT and PWD.TXT record the show value and the
    // working folder the script was given.
    return Script(dos, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out +
                           "/ARGS.TXT'\necho \"$SURFKEEP_SHOW\" > '" + out + "/SHOW.TXT'\npwd > '" +
                           out + "/PWD.TXT'\n");
  }

  // Must stay declared before starter, which is built from w.env.
  TestWorld w;
  win::HostProgramStarter starter{w.env, "C:\\SURFKEEP", 3000};
};

// Without quotes, the end of the program name is found by trying longer and longer pieces cut at
// blanks. C:\PROGRAM names nothing here, so the search goes on to NETSCAPE.EXE, and what follows
// becomes the arguments.
TEST_F(ProgramStartTest, UnquotedPathWithBlanksIsResolvedPieceByPiece) {
  std::string nav = Script("C:\\Program Files\\Netscape\\Program\\netscape.exe", "");
  auto p = starter.Parse("C:\\PROGRAM FILES\\NETSCAPE\\PROGRAM\\NETSCAPE.EXE file:///C|/A.HTM x");
  EXPECT_EQ(p.host_program, nav);
  // program keeps the spelling of the command line, while host_program has the spelling on disk.
  EXPECT_EQ(p.program, "C:\\PROGRAM FILES\\NETSCAPE\\PROGRAM\\NETSCAPE.EXE");
  EXPECT_EQ(p.args, (std::vector<std::string>{"file:///C|/A.HTM", "x"}));

  // "C:\Program.exe" comes first, as CreateProcess tries it first.
  std::string early = Script("C:\\Program.exe", "");
  // Now the first piece, C:\Program, matches Program.exe, so the text after that blank turns into
  // an argument although the longer path exists too.
  p = starter.Parse("C:\\Program Files\\Netscape\\Program\\netscape.exe");
  EXPECT_EQ(p.host_program, early);
  EXPECT_EQ(p.args, (std::vector<std::string>{"Files\\Netscape\\Program\\netscape.exe"}));

  // A quoted program is taken as it stands; ".exe" is added to a bare name.
  p = starter.Parse("\"C:\\Program Files\\Netscape\\Program\\netscape\" -k");
  EXPECT_EQ(p.host_program, nav);
  EXPECT_EQ(p.args, (std::vector<std::string>{"-k"}));
}

// HELPER has neither folder nor extension: .exe is added and the file is found in the starter's
// own folder. NotePad.Exe is found in C:\WINDOWS.
TEST_F(ProgramStartTest, ProgramsNamedWithoutAFolderAreSearched) {
  std::string here = Script("C:\\SURFKEEP\\helper.exe", "");
  std::string windows = Script("C:\\WINDOWS\\notepad.exe", "");
  EXPECT_EQ(starter.Parse("HELPER a").host_program, here);
  EXPECT_EQ(starter.Parse("NotePad.Exe readme.txt").host_program, windows);
  // An empty host_program is how Parse reports that no file was found.
  EXPECT_EQ(starter.Parse("Netscape.exe x").host_program, "");
}

TEST_F(ProgramStartTest, FailuresGiveWindowsCodes) {
  w.WriteFile("C:\\DATA\\plain.exe", "no program\n");  // not executable
  // This one gets the execute bit below but has no #! line and no known binary format, so it fails
  // later than plain.exe and with a different code.
  auto bad = w.WriteFile("C:\\DATA\\garbage.exe", "\x01\x02\x03 not a program\n");
  ::chmod(bad.c_str(), 0755);
  struct Case {
    const char* command;
    int code;
  };
  // Path not found stands for a missing folder or drive, file not found for a missing program in a
  // folder that exists. C:\DATA exists because of the two files written above, so nav.exe there
  // gives the second code.
  const Case cases[] = {
      {"", win::kExecFileNotFound},
      {" file:///C|/A.HTM", win::kExecFileNotFound},  // empty NavigatorExe
      {"C:\\NOWHERE\\nav.exe file:///C|/A.HTM", win::kExecPathNotFound},
      {"C:\\DATA\\nav.exe", win::kExecFileNotFound},
      {"Q:\\nav.exe", win::kExecPathNotFound},  // no such drive
      {"C:\\DATA\\plain.exe", win::kExecAccessDenied},
      {"C:\\DATA\\garbage.exe", win::kExecBadFormat},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(starter.WinExec(c.command, win::SW_SHOWNORMAL), c.code) << c.command;
  }
  // Failed starts must leave no entry, or the fixture would later signal a pid that belongs to no
  // started program.
  EXPECT_TRUE(starter.started().empty());
  // A program that says on its ready pipe that it could not start after all.
  Script("C:\\BIN\\cannot.sh", "printf E31 >&\"$SURFKEEP_READY_FD\"\nexit 1\n");
  // The script writes E31 to the ready pipe, and the number after the E comes back as the result
  // of WinExec.
  EXPECT_EQ(starter.WinExec("C:\\BIN\\cannot.sh", win::SW_SHOWNORMAL), 31);
}

TEST_F(ProgramStartTest, StartsWithAnArgumentVectorAndTranslatesFileUrls) {
  ArgsScript("C:\\BIN\\nav.sh");
  w.WriteFile("C:\\Pages\\Index.htm", "x");
  w.env.ChDir("C:\\Pages");
  std::string command =
      "C:\\BIN\\NAV.SH file:///C|/PAGES/INDEX.HTM#top ;touch PWNED $(touch PWNED2) | \"a b\" "
      "`touch PWNED3` file:///Q|/x http://host/a";
  int code = starter.WinExec(command, win::SW_SHOWMINNOACTIVE);
  EXPECT_GE(code, 32);
  // The script reports resolved paths, so the expected text needs the canonical folder in case the
  // temporary directory lies behind a link.
  std::string pages = std::filesystem::canonical(w.Host("C:\\Pages")).string();
  // The file URL takes the spelling on disk, so INDEX.HTM becomes Index.htm, and keeps its #top.
  // Drive Q does not exist, so that URL passes unchanged, as does the http one. The shell
  // characters arrive as plain text, split only at blanks.
  EXPECT_EQ(w.ReadFile("C:\\OUT\\ARGS.TXT"), "file://" + pages +
                                                 "/Index.htm#top\n"
                                                 ";touch\nPWNED\n$(touch\nPWNED2)\n|\na b\n"
                                                 "`touch\nPWNED3`\nfile:///Q|/x\nhttp://host/a\n");
  EXPECT_EQ(w.ReadFile("C:\\OUT\\SHOW.TXT"), "7\n");
  EXPECT_EQ(w.ReadFile("C:\\OUT\\PWD.TXT"), pages + "\n");
  // A shell would have run the touch commands in its working folder; the script's folder is
  // checked as well.
  for (const char* f : {"PWNED", "PWNED2", "PWNED3"}) {
    EXPECT_FALSE(w.Exists(std::string("C:\\Pages\\") + f)) << f;
    EXPECT_FALSE(w.Exists(std::string("C:\\BIN\\") + f)) << f;
  }
  ASSERT_EQ(starter.started().size(), 1u);
  EXPECT_EQ(starter.started()[0].show, win::SW_SHOWMINNOACTIVE);
  // The record holds the command as it was given, before the URL was translated.
  EXPECT_EQ(starter.started()[0].command_line, command);
}

// The folder name contains blanks, so the piecewise search also has to get past $(touch and
// PWNED); before it reaches the script. Single quotes do not quote in Windows command lines and
// stay in the argument.
TEST_F(ProgramStartTest, ProgramPathWithShellCharactersIsOnlyAPath) {
  ArgsScript("C:\\odd $(touch PWNED); x\\nav|1.sh");
  int code = starter.WinExec("C:\\odd $(touch PWNED); x\\nav|1.sh 'a'", win::SW_SHOWNORMAL);
  EXPECT_GE(code, 32);
  EXPECT_EQ(w.ReadFile("C:\\OUT\\ARGS.TXT"), "'a'\n");
  EXPECT_FALSE(w.Exists("C:\\PWNED"));
  EXPECT_FALSE(w.Exists("C:\\SURFKEEP\\PWNED"));
}

TEST_F(ProgramStartTest, WaitsUntilTheStartedProgramIsReady) {
  // The program says it is ready, then goes on running; the start returns
  // after the signal, with the program still there.
  std::string marker = w.Host("C:\\OUT").string() + "/READY.TXT";
  std::filesystem::create_directories(w.Host("C:\\OUT"));
  Script("C:\\BIN\\slow.sh",
         "sleep 0.2\necho > '" + marker + "'\necho 1 >&\"$SURFKEEP_READY_FD\"\nexec sleep 30\n");
  EXPECT_GE(starter.WinExec("C:\\BIN\\slow.sh", win::SW_SHOWNORMAL), 32);
  // The script creates the marker before it signals, so finding it here proves that WinExec waited
  // for the signal.
  EXPECT_TRUE(std::filesystem::exists(marker));
  ASSERT_EQ(starter.started().size(), 1u);
  // Signal 0 delivers nothing and only asks whether the pid still exists.
  EXPECT_EQ(::kill(starter.started()[0].pid, 0), 0);
}

TEST_F(ProgramStartTest, ProgramsThatEndAfterTheirStartAreCollectedWithoutWaiting) {
  Script("C:\\BIN\\brief.sh", "echo 1 >&\"$SURFKEEP_READY_FD\"\nsleep 0.2\n");
  Script("C:\\BIN\\long.sh", "echo 1 >&\"$SURFKEEP_READY_FD\"\nexec sleep 30\n");
  ASSERT_GE(starter.WinExec("C:\\BIN\\brief.sh", win::SW_SHOWNORMAL), 32);
  ASSERT_GE(starter.WinExec("C:\\BIN\\long.sh", win::SW_SHOWNORMAL), 32);
  const pid_t brief = starter.started()[0].pid;
  const pid_t running = starter.started()[1].pid;
  // The brief one ends and, until it is collected, stays a zombie.
  auto state = [](pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The state letter comes two characters after the parenthesis that closes the program name.
    // The search runs from the end because the name may itself contain a parenthesis. A collected
    // process has no stat file, which gives '?'.
    size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
  };
  // Polls for at most about 5 seconds, 500 times 10 ms.
  for (int i = 0; i < 500 && state(brief) != 'Z'; ++i) ::usleep(10000);
  ASSERT_EQ(state(brief), 'Z');
  // The result is true as long as a started program is still running, and the call must not wait
  // for it.
  EXPECT_TRUE(starter.ReapEnded()) << "the long one still runs";
  EXPECT_EQ(state(brief), '?') << "collected";
  EXPECT_EQ(state(running), 'S');
  ::kill(running, SIGKILL);
  // The kill takes effect a little later, so ReapEnded is repeated until it has collected the
  // process and has none left.
  for (int i = 0; i < 500 && starter.ReapEnded(); ++i) ::usleep(10000);
  EXPECT_FALSE(starter.ReapEnded());
  EXPECT_EQ(state(running), '?');
}

}  // namespace
