// The two dialogs through the real surfkeep-cli, as a new user meets them: a
// fresh prefix with a Navigator profile on drive D:, "configure --search"
// finds the three files and the next "scan-cache" works; "set-options"
// changes letters and saves them; wrong words are usage errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/test_world.h"

namespace fs = std::filesystem;

namespace {

using testing_support::RunProgram;
using testing_support::Slurp;
using Result = testing_support::ProgramResult;

// A prefix made by the program on first use, with a profile on drive D:.
class FreshPrefix {
 public:
  // The order matters: the first run has to lay out dosdevices before the d: link can go into it,
  // and the SURFKEEP folder must exist before a command can write its settings there.
  FreshPrefix() : prefix_(tmp_.path() / "prefix") {
    Cli({"about"});  // the first run makes the prefix
    fs::create_directories(prefix_ / "drive_c" / "SURFKEEP");
    fs::create_directories(tmp_.path() / "disk_d" / "Netscape" / "Program");
    // The temporary stream leaves an empty file behind, which is enough because the tests look
    // only at its path.
    std::ofstream(tmp_.path() / "disk_d" / "Netscape" / "Program" / "netscape.exe");
    fs::create_directory_symlink(tmp_.path() / "disk_d", prefix_ / "dosdevices" / "d:");
    Result made =
        RunProgram(tmp_.path(), {SURFKEEP_MAKE_PROFILE_PATH, "--demo",
                                 (tmp_.path() / "disk_d" / "Netscape" / "Users" / "me").string()});
    // Fatal assertions cannot be used in a constructor, so a failed profile is recorded here and
    // the test body still runs.
    EXPECT_EQ(made.code, 0) << made.err;
  }

  // The shared options go first, so words may begin with more of them, such as --answer, before
  // the command. The fixed program folder is needed because the binary would otherwise use the
  // folder it lies in.
  Result Cli(std::vector<std::string> words) {
    std::vector<std::string> argv{SURFKEEP_CLI_PATH,
                                  "--prefix",
                                  prefix_.string(),
                                  "--program-dir",
                                  "C:\\SURFKEEP",
                                  "--clipboard",
                                  (tmp_.path() / "clipboard.txt").string()};
    argv.insert(argv.end(), words.begin(), words.end());
    return RunProgram(tmp_.path(), argv);
  }
  std::string Config() { return Slurp(prefix_ / "drive_c" / "SURFKEEP" / "Surfkeep.CFG"); }

 private:
  // Declared before prefix_, whose initializer calls tmp_.path(); members are built in declaration
  // order.
  testing_support::TempDir tmp_;
  fs::path prefix_;
};

TEST(DialogsCliTest, NewUserSearchFindsTheProfileOnDAndTheScanWorks) {
  FreshPrefix p;
  // One yes for each of the three files whose paths the settings must hold afterwards.
  Result r =
      p.Cli({"--answer", "yes", "--answer", "yes", "--answer", "yes", "configure", "--search"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("[Surfkeep Question] D:\\Netscape\\Program\\netscape.exe\n\n"
                       "Answer Yes if you want to use this NAVIGATOR.\nanswer: yes\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("[Surfkeep Information] Configuration saved to disk !\n"),
            std::string::npos);
  const std::string config = p.Config();
  // The D: link leads to disk_d, so disk_d/Netscape/Users/me/CACHE/FAT.DB must be saved as this
  // DOS path. The leading line break ties the key to the start of a line.
  EXPECT_NE(config.find("\r\nFAT=D:\\Netscape\\Users\\me\\CACHE\\FAT.DB\r\n"), std::string::npos)
      << config;
  EXPECT_NE(config.find("\r\nRUN=D:\\Netscape\\Program\\netscape.exe\r\n"), std::string::npos);
  EXPECT_NE(config.find("\r\nBMF=D:\\Netscape\\Users\\me\\bookmark.htm\r\n"), std::string::npos);

  // A separate process, so it can know the found paths only from the saved settings file.
  Result scan = p.Cli({"--answer", "no", "scan-cache"});
  EXPECT_EQ(scan.code, 0) << scan.err;
  EXPECT_NE(scan.err.find("addresses found and listed in CACHE.HTM."), std::string::npos)
      << scan.err;
  EXPECT_EQ(scan.err.find("Configuration must be set"), std::string::npos);
}

TEST(DialogsCliTest, CancelOnAFoundFileEndsWithExitCodeOne) {
  FreshPrefix p;
  Result r = p.Cli({"--answer", "cancel", "configure", "--search"});
  // An aborted configuration exits with 1, although the command line itself was valid.
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("[Surfkeep ERROR] Configuration aborted !\n"), std::string::npos) << r.err;
  EXPECT_EQ(p.Config(), "");
}

TEST(DialogsCliTest, TypedPathsAndOptionLettersAreSaved) {
  FreshPrefix p;
  // Neither path exists on the D: drive made above; typed paths are stored as given, and BMF stays
  // empty.
  Result typed = p.Cli({"configure", "--fat", "D:\\X\\CACHE\\FAT.DB", "--run", "D:\\X\\N.EXE"});
  ASSERT_EQ(typed.code, 0) << typed.err;
  EXPECT_NE(p.Config().find("FAT=D:\\X\\CACHE\\FAT.DB\r\nRUN=D:\\X\\N.EXE\r\nBMF=\r\n"),
            std::string::npos);
  Result set = p.Cli({"set-options", "--on", "pck", "--off", "t", "--save"});
  ASSERT_EQ(set.code, 0) << set.err;
  // From the fresh letters hfgtasnb, --off removes t, b goes too though no word names it, and p, c
  // and k are appended: hfgasnpck.
  EXPECT_EQ(set.out, "options: hfgasnpck\n");
  EXPECT_NE(p.Config().find("\r\nOPT=hfgasnpck\r\n"), std::string::npos);
  // Without --save the exit asks, and with no answer given it does not save.
  Result unsaved = p.Cli({"set-options", "--on", "y"});
  EXPECT_EQ(unsaved.code, 0);
  EXPECT_NE(unsaved.err.find("Save current options before exit ?"), std::string::npos);
  EXPECT_NE(p.Config().find("\r\nOPT=hfgasnpck\r\n"), std::string::npos);
}

TEST(DialogsCliTest, WrongWordsAreUsageErrors) {
  FreshPrefix p;
  const std::vector<std::vector<std::string>> cases = {
      {"configure"},
      {"configure", "--search", "--fat", "X"},
      {"configure", "--fat"},
      {"configure", "--path", "X"},
      {"set-options", "--on", "l"},  // a save letter has no control
      {"set-options", "--on", "p", "--off", "p"},
      {"set-options", "--on"},
      {"set-options", "--toggle", "p"},
  };
  for (const auto& words : cases) {
    // back() needs at least one word in each case. Only the last word is shown, so two cases
    // ending in X give the same trace.
    SCOPED_TRACE(words.back());
    Result r = p.Cli(words);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("surfkeep-cli: "), std::string::npos);
  }
  // One prefix serves all the cases, so this single check shows that none of them wrote settings.
  EXPECT_EQ(p.Config(), "");
}

}  // namespace
