// surfkeep-cli run as a real process: exit codes, the "[CAPTION] TEXT" lines
// on stderr, usage errors, the first-run box, and the settings file that
// save-options and restore-defaults write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/device_nodes.h"
#include "support/host_limits.h"
#include "support/run_program.h"
#include "support/test_world.h"

namespace fs = std::filesystem;

namespace {

using testing_support::TempDir;

using testing_support::ProgramResult;
using testing_support::RunProgram;
using testing_support::Slurp;
using Result = ProgramResult;
using Out = testing_support::StdoutMode;

void Spit(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

class SurfkeepCliTest : public ::testing::Test {
 protected:
  // Runs the program with args and returns its exit code and output.
  Result Run(const std::vector<std::string>& args, Out out = Out::Capture,
             const std::string& exe = SURFKEEP_CLI) {
    std::vector<std::string> all{exe};
    all.insert(all.end(), args.begin(), args.end());
    return RunProgram(tmp.path(), all, out);
  }
  // Runs a command on the test prefix with C:\SURFKEEP as the program folder.
  Result RunHere(std::vector<std::string> args, Out out = Out::Capture) {
    args.insert(args.begin(), {"--prefix", prefix.string(), "--program-dir", "C:\\SURFKEEP"});
    return Run(args, out);
  }

  void SetUp() override { fs::create_directories(prefix / "drive_c" / "SURFKEEP"); }

  TempDir tmp;
  fs::path prefix = tmp.path() / "prefix";
  fs::path cfg = prefix / "drive_c" / "SURFKEEP" / "Surfkeep.CFG";
};

constexpr const char* kFirstRunLine =
    "[Surfkeep Information] Configuration must be set on the first run or when reinstalling "
    "Navigator or Surfkeep!\n\nGo to Options /Configure to set paths to Navigator.\n";
constexpr const char* kFreshFile =
    "VER=5.00\r\nFAT=\r\nRUN=\r\nBMF=\r\nWCP=C:\\SURFKEEP\\\r\nOPT=hfgtasnb\r\n";
constexpr const char* kConfigured =
    "VER=5.00\r\nFAT=C:\\N\\CACHE\\FAT.DB\r\nRUN=C:\\N\\N.EXE\r\nBMF=\r\nWCP=X\r\nOPT=xyz\r\n";

TEST_F(SurfkeepCliTest, UsageErrorsExitWith2) {
  std::vector<std::vector<std::string>> cases = {
      {},
      {"--bogus", "save-options"},
      {"--answer", "maybe", "save-options"},
      {"--prefix"},
      {"frobnicate"},
      {"save-options", "--extra"},
      {"save-options", "--", "1", "2", "3", "4", "5"},
      {"save"},
      {"save", "--follow"},
      {"save", "a", "b"},
      {"save", "a", "--move", "--delete"},
      {"save", "a", "--dir"},
      {"save", "a", "--copy"},
      {"view-saved", "a"},
      {"--", "!"},
      // A date that no calendar has is refused, not rolled over.
      {"archive", "a.wacz", "--created", "2020-02-30"},
      {"archive", "a.wacz", "--created", "2021-02-29"},
      {"archive", "a.wacz", "--created", "2020-04-31T00:00:00Z"},
      {"archive", "a.wacz", "--created", "2020-01-01T23:59:60Z"},
  };
  for (const auto& args : cases) {
    std::vector<std::string> with_prefix{"--prefix", prefix.string()};
    with_prefix.insert(with_prefix.end(), args.begin(), args.end());
    Result r = Run(with_prefix);
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    EXPECT_EQ(r.code, 2) << shown;
    EXPECT_NE(r.err.find("usage: surfkeep-cli"), std::string::npos) << shown;
  }
  EXPECT_FALSE(fs::exists(cfg));
  // Arguments with no command: the usage says a command is missing.
  Result r = Run({"--prefix", prefix.string(), "--", "!"});
  EXPECT_EQ(r.err.rfind("surfkeep-cli: no command given before --\nusage: surfkeep-cli", 0), 0u)
      << r.err;
}

TEST_F(SurfkeepCliTest, HelpPrintsTheUsageAndRunsNothing) {
  Result r = Run({"--prefix", prefix.string(), "--help"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out.rfind("usage: surfkeep-cli", 0), 0u);
  EXPECT_NE(r.out.find("  scan-cache [--exact] [--host-links] [--report FILE]\n"),
            std::string::npos);
  EXPECT_NE(r.out.find(" 3 the command ended with an error box\n"), std::string::npos);
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(fs::exists(cfg));
}

TEST_F(SurfkeepCliTest, FirstRunShowsTheBoxAndSaveOptionsWritesTheFile) {
  Result r = RunHere({"save-options"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, kFirstRunLine);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Slurp(cfg), kFreshFile);
  // The prefix was laid out on first use.
  EXPECT_TRUE(fs::is_symlink(prefix / "dosdevices" / "c:"));
  // Configured now? No: the paths are still empty, so the box comes again.
  EXPECT_EQ(RunHere({"save-options"}).err, kFirstRunLine);
}

TEST_F(SurfkeepCliTest, RestoreDefaultsSavesAndSaysSo) {
  Spit(cfg, kConfigured);
  Result r = RunHere({"restore-defaults"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "[Surfkeep] Defaults restored\n");
  EXPECT_EQ(
      Slurp(cfg),
      "VER=5.00\r\nFAT=C:\\N\\CACHE\\FAT.DB\r\nRUN=C:\\N\\N.EXE\r\nBMF=\r\nWCP=C:\\SURFKEEP\\\r\n"
      "OPT=hfgtasnb\r\n");
}

TEST_F(SurfkeepCliTest, OldConfigurationLosesItsLetters) {
  Spit(cfg, "FAT=F\r\nRUN=R\r\nOPT=xyz\r\n");
  Result r = RunHere({"save-options"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err,
            "[Surfkeep Information] Configuration is old.\n\nPlease configure again and check "
            "options!\n");
  EXPECT_EQ(Slurp(cfg),
            "VER=5.00\r\nFAT=F\r\nRUN=R\r\nBMF=\r\nWCP=C:\\SURFKEEP\\\r\nOPT=hfgtasnb\r\n");
}

TEST_F(SurfkeepCliTest, FailedWriteIsFatalAndKeepsTheOldFile) {
  Spit(cfg, kConfigured);
  Result r;
  {
    // Inherited by the program: its one stderr line fits, the settings file
    // of about 80 bytes does not.
    testing_support::ScopedLimit full_disk(RLIMIT_FSIZE, 60);
    r = RunHere({"save-options"});
  }
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "[Surfkeep ERROR] Unable to write configuration file\n");
  EXPECT_EQ(Slurp(cfg), kConfigured);

  fs::remove_all(cfg.parent_path());  // no program folder at all
  r = RunHere({"restore-defaults"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err,
            std::string(kFirstRunLine) + "[Surfkeep ERROR] Unable to write configuration file\n");
}

TEST_F(SurfkeepCliTest, APrefixThatCannotBeMadeIsNamedWithItsReason) {
  // The parent is a file, so the folder cannot be made (even as root).
  Spit(tmp.path() / "a-file", "x");
  const fs::path bad = tmp.path() / "a-file" / "prefix";
  Result r = Run({"--prefix", bad.string(), "scan-cache"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "surfkeep-cli: cannot make the environment folder " + bad.string() +
                       ": Not a directory\n");
}

// A mistyped prefix makes a new environment: the run says so and where, once.
// A relative prefix names the same folder for every program started.
TEST_F(SurfkeepCliTest, ANewEnvironmentFolderIsNamedOnStderr) {
  const fs::path typo = tmp.path() / "prefx";
  Result first = Run({"--prefix", typo.string(), "--program-dir", "C:\\", "about"});
  EXPECT_EQ(first.code, 0);
  EXPECT_EQ(
      first.err.rfind("surfkeep-cli: made a new environment folder " + typo.string() + "\n", 0), 0u)
      << first.err;
  Result again = Run({"--prefix", typo.string(), "--program-dir", "C:\\", "about"});
  EXPECT_EQ(again.err.find("made a new environment"), std::string::npos) << again.err;
  // Relative to the folder the program starts in, and named absolute.
  Result relative =
      RunProgram(tmp.path(), {"/usr/bin/env", "-C", tmp.path().string(), SURFKEEP_CLI, "--prefix",
                              "./rel/../relative", "--program-dir", "C:\\", "about"});
  EXPECT_EQ(relative.err.rfind("surfkeep-cli: made a new environment folder " +
                                   (tmp.path() / "relative").string() + "\n",
                               0),
            0u)
      << relative.err;
}

// Commands that end with an error report exit with 3, so that a batch script
// tells them from good ones; FAT.DB as a FIFO is such a report too, not a hang.
TEST_F(SurfkeepCliTest, CommandsEndingWithAnErrorReportExitWith3) {
  alarm(120);  // a hang ends the test instead of the run
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::function<void()> arrange;
    std::string report;  // the box that ends the command
  };
  const fs::path n = prefix / "drive_c" / "N";
  const std::vector<Case> cases = {
      {"no FAT.DB", {"scan-cache"}, [] {}, "[Surfkeep Error] INPUT FILE NOT FOUND ! "},
      {"FAT.DB is a FIFO",
       {"scan-cache"},
       [&] {
         fs::create_directories(n / "CACHE");
         ASSERT_EQ(::mkfifo((n / "CACHE" / "FAT.DB").c_str(), 0600), 0);
       },
       "[Surfkeep Error] INPUT FILE NOT ACCESSIBLE! "},
      {"no bookmark file", {"scan-bookmarks"}, [] {}, "[Surfkeep Error] INPUT FILE NOT FOUND ! "},
      {"registry error",
       {"run-navigator"},
       [&] { fs::create_directories(prefix / "user.reg" / "in the way"); },
       "[Surfkeep] Failed to set data for 'Check Server'"},
  };
  for (const Case& c : cases) {
    fs::remove_all(prefix);
    Spit(cfg, kConfigured);
    c.arrange();
    Result r = RunHere(c.args);
    EXPECT_EQ(r.code, 3) << c.name << "\n" << r.err;
    EXPECT_NE(r.err.find(c.report), std::string::npos) << c.name << "\n" << r.err;
  }

  // The general error handler's box: a disk too full for the bookmark list.
  fs::remove_all(prefix);
  Spit(cfg, kConfigured);
  Spit(n / "BOOKMARK.HTM", "<TITLE>Bookmarks</TITLE>\r\n<DT><A HREF=\"http://a/\">a</A>\r\n");
  Result r;
  {
    // Inherited by the program: its stderr lines fit, the list does not.
    testing_support::ScopedLimit full_disk(RLIMIT_FSIZE, 100);
    r = RunHere({"scan-bookmarks"});
  }
  EXPECT_EQ(r.code, 3) << r.err;
  EXPECT_EQ(r.err, "[Surfkeep] I/O error 112\n");

  // A good end is still 0.
  EXPECT_EQ(RunHere({"save-options"}).code, 0);
  alarm(0);
}

// The clipboard file the user names: written whole where it is a file (or
// missing), written into as it is where it is a device or a FIFO with a
// reader, refused with its reason on stderr and exit 3 otherwise; no special
// file ever becomes a regular one.
TEST_F(SurfkeepCliTest, ClipboardFileIsWrittenIntoOrRefusedNeverReplaced) {
  alarm(120);  // a hang ends the test instead of the run
  Spit(cfg,
       "VER=5.00\r\nFAT=C:\\N\\CACHE\\FAT.DB\r\nRUN=C:\\N\\N.EXE\r\nBMF=\r\nWCP=X\r\nOPT=h\r\n");
  Spit(prefix / "drive_c" / "N" / "BOOKMARK.HTM",
       "<TITLE>Bookmarks</TITLE>\r\n<DT><A HREF=\"http://a/\">a</A>\r\n");
  const std::string url = "file:///C|/SURFKEEP/BOOKLIST.HTM";
  const fs::path nodes = tmp.path() / "nodes";
  fs::create_directories(nodes);
  auto clip = [&](const fs::path& file) {
    return RunHere({"--answer", "no", "--clipboard", file.string(), "scan-bookmarks"});
  };
  auto refused = [&](const fs::path& file, const std::string& reason) {
    return "surfkeep-cli: clipboard file " + file.string() + " cannot be written: " + reason + "\n";
  };

  // A file, new or old, gets the text whole.
  Result r = clip(nodes / "clip.txt");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Slurp(nodes / "clip.txt"), url);

  // A FIFO with a reader delivers the text and stays a FIFO.
  const fs::path fifo = nodes / "fifo";
  ASSERT_TRUE(testing_support::MakeSpecial(testing_support::Special::kFifo, fifo));
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  r = clip(fifo);
  EXPECT_EQ(r.code, 0) << r.err;
  char got[128] = {};
  EXPECT_EQ(::read(reader, got, sizeof got - 1), static_cast<ssize_t>(url.size()));
  EXPECT_EQ(std::string(got), url);
  ::close(reader);
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));

  // Refused at once, with the reason, and left as they are.
  ASSERT_TRUE(testing_support::MakeSpecial(testing_support::Special::kSocket, nodes / "sock"));
  struct Case {
    fs::path file;
    const char* reason;
  };
  for (const Case& c : {Case{fifo, "it is a FIFO that no program reads"},
                        Case{nodes / "sock", "it is a socket"}, Case{nodes, "it is a folder"},
                        Case{nodes / "none" / "clip.txt", "its folder does not exist"}}) {
    const testing_support::NodeId before = testing_support::NodeOf(c.file);
    r = clip(c.file);
    EXPECT_EQ(r.code, 3) << c.file;
    EXPECT_TRUE(r.err.ends_with(refused(c.file, c.reason))) << r.err;
    EXPECT_EQ(testing_support::NodeOf(c.file), before) << c.file;
  }

  // Device nodes with the null and the full device's numbers, made here.
  std::string skipped;
  for (auto kind : {testing_support::Special::kNullDevice, testing_support::Special::kFullDevice}) {
    const fs::path node = nodes / testing_support::SpecialName(kind);
    if (!testing_support::MakeSpecial(kind, node)) {
      skipped += std::string(" ") + testing_support::SpecialName(kind);
      continue;
    }
    const testing_support::NodeId before = testing_support::NodeOf(node);
    r = clip(node);
    if (kind == testing_support::Special::kNullDevice) {
      EXPECT_EQ(r.code, 0) << r.err;
    } else {
      EXPECT_EQ(r.code, 3) << r.err;
      EXPECT_TRUE(r.err.ends_with(refused(node, "the disk is full"))) << r.err;
    }
    EXPECT_EQ(testing_support::NodeOf(node), before);
  }
  alarm(0);
  if (!skipped.empty())
    GTEST_SKIP() << "mknod needs root and a file system with devices:" << skipped;
}

// A device, FIFO or socket where the program writes its own files stays: the
// command ends through its usual failure.
TEST_F(SurfkeepCliTest, SpecialFilesInPlaceOfOwnFilesStay) {
  alarm(120);
  std::string skipped;
  const auto kinds = testing_support::SpecialKinds(tmp.path(), &skipped);
  const fs::path booklist = cfg.parent_path() / "BOOKLIST.HTM";
  for (testing_support::Special kind : kinds) {
    SCOPED_TRACE(testing_support::SpecialName(kind));
    fs::remove_all(prefix);
    Spit(cfg, kConfigured);
    Spit(prefix / "drive_c" / "N" / "BOOKMARK.HTM", "<TITLE>B</TITLE>\r\n");
    ASSERT_TRUE(testing_support::MakeSpecial(kind, booklist));
    testing_support::NodeId before = testing_support::NodeOf(booklist);
    Result r = RunHere({"scan-bookmarks"});
    EXPECT_EQ(r.code, 3) << r.err;
    EXPECT_NE(r.err.find("[Surfkeep Error] Unable to write output file!"), std::string::npos)
        << r.err;
    EXPECT_EQ(testing_support::NodeOf(booklist), before);

    fs::remove(cfg);
    ASSERT_TRUE(testing_support::MakeSpecial(kind, cfg));
    before = testing_support::NodeOf(cfg);
    r = RunHere({"restore-defaults"});
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_TRUE(r.err.ends_with("[Surfkeep ERROR] Unable to write configuration file\n")) << r.err;
    EXPECT_EQ(testing_support::NodeOf(cfg), before);
  }
  alarm(0);
  if (!skipped.empty()) GTEST_SKIP() << "not made here (mknod needs root): " << skipped;
}

// Under a file size limit a write fails with its error and takes the
// ordinary path (here the general error handler's box, exit 3) instead of
// the signal ending the program with half a file.
TEST_F(SurfkeepCliTest, FileSizeLimitGivesTheWriteErrorNotTheSignal) {
  Spit(cfg,
       "VER=5.00\r\nFAT=C:\\N\\CACHE\\FAT.DB\r\nRUN=C:\\N\\N.EXE\r\nBMF=\r\nWCP=X\r\nOPT=h\r\n");
  std::string bookmarks = "<TITLE>Bookmarks</TITLE>\r\n";
  for (int i = 0; i < 100; ++i)
    bookmarks += "<DT><A HREF=\"http://a/" + std::to_string(i) + "\">a</A>\r\n";
  Spit(prefix / "drive_c" / "N" / "BOOKMARK.HTM", bookmarks);
  // The shell starts the program with the signal's default action and a
  // limit of two 512-byte blocks (its messages on stderr go to a file).
  const std::string command =
      "ulimit -f 2; exec \"$0\" --prefix \"$1\" --program-dir 'C:\\SURFKEEP' "
      "--answer no scan-bookmarks";
  Result r = Run({"-c", command, SURFKEEP_CLI, prefix.string()}, Out::Capture, "/bin/sh");
  EXPECT_EQ(r.code, 3) << r.err;
  EXPECT_NE(r.err.find("I/O error 112"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(cfg.parent_path() / "BOOKLIST.HTM"));
}

TEST_F(SurfkeepCliTest, ProgramDirIsTheBinarysOwnFolderInsideThePrefixElseDriveC) {
  // A copy inside drive_c keeps its folder, found through C:; one elsewhere
  // (reached only through Z:, as a system install is) writes its settings
  // into the prefix's C:\SURFKEEP\ and nothing beside itself.
  fs::path inside = prefix / "drive_c" / "Apps" / "Surf Keep" / "surfkeep-cli";
  fs::path outside = tmp.path() / "bin" / "surfkeep-cli";
  for (const fs::path& p : {inside, outside}) {
    fs::create_directories(p.parent_path());
    fs::copy_file(SURFKEEP_CLI, p);
    fs::permissions(p, fs::perms::owner_exec, fs::perm_options::add);
    fs::remove_all(prefix / "drive_c" / "SURFKEEP");
    Result r = Run({"--prefix", prefix.string(), "save-options"}, Out::Capture, p.string());
    EXPECT_EQ(r.code, 0) << r.err;
    const fs::path folder = p == inside ? p.parent_path() : prefix / "drive_c" / "SURFKEEP";
    std::string saved = Slurp(folder / "Surfkeep.CFG");
    std::string wcp = saved.substr(saved.find("WCP="), saved.find("\r\nOPT=") - saved.find("WCP="));
    EXPECT_EQ(wcp, p == inside ? "WCP=C:\\Apps\\Surf Keep\\" : "WCP=C:\\SURFKEEP\\");
    EXPECT_TRUE(fs::exists(folder / "surfkico.gif"));
    if (p == outside) {
      EXPECT_EQ(std::distance(fs::directory_iterator(p.parent_path()), fs::directory_iterator()), 1)
          << "nothing beside the binary";
    }
  }
}

TEST_F(SurfkeepCliTest, ClosedOrBrokenStdoutDoesNotStopTheProgram) {
  Spit(cfg, kConfigured);
  for (Out out : {Out::Closed, Out::BrokenPipe}) {
    Result r = RunHere({"restore-defaults", "--", "!"}, out);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "[Surfkeep] Defaults restored\n");
    // Nothing meant for stdout ended up in the settings file.
    EXPECT_EQ(
        Slurp(cfg),
        "VER=5.00\r\nFAT=C:\\N\\CACHE\\FAT.DB\r\nRUN=C:\\N\\N.EXE\r\nBMF=\r\nWCP=C:\\SURFKEEP\\\r\n"
        "OPT=hfgtasnb\r\n");
  }
}

TEST_F(SurfkeepCliTest, AnswersAreAcceptedAndUnusedOnesIgnored) {
  Result r = RunHere({"--answer", "yes", "--answer", "no", "--answer", "cancel", "save-options"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, kFirstRunLine);
}

TEST_F(SurfkeepCliTest, ArgumentsAfterDoubleDashAreNotCommandOptions) {
  Result r = RunHere({"save-options", "--", "!d", "/", "http://x/", "LOCAL"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, kFirstRunLine);
}

}  // namespace
