// The README's main job checked from the outside: the demo script makes the
// demo prefix and runs surfkeep-cli scan-cache in it; then the program copied
// into C:\SURFKEEP runs once more, traced.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/test_world.h"

namespace fs = std::filesystem;

namespace {

using testing_support::RunProgram;
using testing_support::Slurp;
using Result = testing_support::ProgramResult;

// The demo script, run in tmp: it makes the demo prefix and scans it.
Result RunDemo(const fs::path& tmp, const fs::path& prefix) {
  const fs::path script = fs::path(SURFKEEP_SOURCE_ROOT) / "tools" / "demo" / "run-demo.sh";
  return RunProgram(tmp, {"/bin/sh", script.string(), "--no-build", "--build-dir",
                          SURFKEEP_BUILD_ROOT, "--prefix", prefix.string()});
}

// The demo prefix made in tmp, and the program the demo copied into it, run
// there with the question boxes answered Cancel.
struct DemoCli {
  explicit DemoCli(const fs::path& tmp) : tmp(tmp), made(RunDemo(tmp, prefix)) {}

  Result Run(const std::vector<std::string>& words) const {
    std::vector<std::string> argv = {cli, "--prefix", prefix.string(), "--answer", "cancel"};
    argv.insert(argv.end(), words.begin(), words.end());
    return RunProgram(tmp, argv);
  }

  const fs::path tmp;
  const fs::path prefix = tmp / "demo";
  const Result made;
  const std::string cli = (prefix / "drive_c" / "SURFKEEP" / "surfkeep-cli").string();
  const fs::path page = prefix / "drive_c" / "SURFKEEP" / "cache.htm";
};

TEST(CliScanTest, DemoRunWritesTheCacheIndexAndReportsIt) {
  testing_support::TempDir tmp;
  const fs::path prefix = tmp.path() / "demo";
  Result r = RunDemo(tmp.path(), prefix);
  ASSERT_EQ(r.code, 0) << r.out << r.err;

  std::smatch m;
  ASSERT_TRUE(std::regex_search(
      r.err, m,
      std::regex("\\[Surfkeep Result\\] ([0-9]+) addresses found and listed in CACHE.HTM.\n")))
      << r.err;
  const std::string count = m[1];
  EXPECT_GT(std::stoi(count), 5);
  EXPECT_NE(r.err.find("\nCache | Verify documents = NEVER\n"), std::string::npos);
  EXPECT_NE(r.err.find("answer: no\n"), std::string::npos);
  EXPECT_EQ(r.err.find("[Surfkeep Error]"), std::string::npos) << r.err;

  const fs::path page = prefix / "drive_c" / "SURFKEEP" / "cache.htm";
  ASSERT_TRUE(fs::exists(page)) << r.out;
  const std::string html = Slurp(page);
  EXPECT_NE(html.find("<p><b>Addresses: " + count + ",  On date: "), std::string::npos);
  EXPECT_TRUE(html.ends_with("</BODY>\r\n</HTML>\r\n"));
  EXPECT_NE(r.out.find("CACHE.HTM written: " + page.string() + "\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("file:///C|/SURFKEEP/CACHE.HTM"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("file://" + page.string()), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(prefix / "drive_c" / "SURFKEEP" / "surfkico.gif"));

  // The copy in C:\SURFKEEP finds its folder by itself; traced with "!", the
  // run's lines go to stdout; Cancel leaves the clipboard alone.
  const fs::path clipboard = tmp.path() / "clip.txt";
  r = RunProgram(tmp.path(), {(prefix / "drive_c" / "SURFKEEP" / "surfkeep-cli").string(),
                              "--prefix", prefix.string(), "--answer", "cancel", "--clipboard",
                              clipboard.string(), "scan-cache", "--", "!"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("\r\nC:\\NETSCAPE\\USERS\\DEMO\\CACHE\\FAT.DB\r\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\r\nOptions: !HFGTASNB\r\n"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("answer: cancel\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(clipboard));

  // A second run of the script makes its prefix afresh; a folder it did not
  // make is refused.
  fs::create_directories(tmp.path() / "mine");
  r = RunDemo(tmp.path(), tmp.path() / "mine");
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(fs::exists(tmp.path() / "mine"));
}

TEST(CliScanTest, DemoShowsAnAddressThatOpensTheCacheIndexInAFolderOfAnyName) {
  // Blanks, '%', '#' and '?' in the prefix's folder name are escaped in the
  // address the demo prints: a raw '#' or '?' would end the file's path.
  testing_support::TempDir tmp;
  const fs::path prefix = tmp.path() / "demo 100% #1?";
  Result r = RunDemo(tmp.path(), prefix);
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("open it in a browser: file://" + tmp.path().string() +
                       "/demo%20100%25%20%231%3F/drive_c/SURFKEEP/cache.htm\n"),
            std::string::npos)
      << r.out;
}

// The demo's FAT.DB read as the database file it is (scan-cache --exact,
// save --exact, option letter e): the POST answer, the SSL page and the long
// address that the byte pattern cannot reach are listed too; the stale copy
// of a record in the file's free space is not.
TEST(CliScanTest, ExactListsWhatTheBytePatternCannotReach) {
  testing_support::TempDir tmp;
  const DemoCli demo(tmp.path());
  ASSERT_EQ(demo.made.code, 0) << demo.made.out << demo.made.err;
  const fs::path& page = demo.page;
  auto scan = [&](std::vector<std::string> options) {
    options.insert(options.begin(), "scan-cache");
    return demo.Run(options);
  };
  Result r = scan({});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string by_pattern = Slurp(page);
  r = scan({"--exact"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("[Surfkeep Result] 27 addresses found"), std::string::npos) << r.err;
  const std::string exact = Slurp(page);
  for (const char* href :
       {"HREF=\"https://shop.example.com/account.html\"",
        "HREF=\"http://news.example.net/forms/subscribe.cgi\"",
        "HREF=\"http://docs.example.org/guide/search?q=heron+egret+bittern+grebe+coot+moorhen+"
        "kingfisher&chapter=all&format=long&sort=name\""}) {
    EXPECT_EQ(by_pattern.find(href), std::string::npos) << href;
    EXPECT_NE(exact.find(href), std::string::npos) << href;
  }
  EXPECT_NE(by_pattern.find("events.html?month=june"), std::string::npos);
  EXPECT_EQ(exact.find("events.html?month=june"), std::string::npos);
  // The option holds for that run only.
  r = scan({});
  EXPECT_EQ(Slurp(page), by_pattern);
  r = scan({"--fast"});
  EXPECT_EQ(r.code, 2);

  // A save request reads the file the same way: the SSL page, out of the byte
  // pattern's reach, is saved.
  r = demo.Run({"save", "https://shop.example.com/", "--dir", "SHOP"});
  EXPECT_NE(r.err.find("OUTPUT IS EMPTY"), std::string::npos) << r.err;
  r = demo.Run({"save", "https://shop.example.com/", "--dir", "SHOP", "--exact"});
  EXPECT_NE(r.err.find("[Surfkeep Result] 1 files transfered."), std::string::npos) << r.err;

  // The option letter of the options dialog's "exact index" box does the same
  // for every run.
  r = demo.Run({"set-options", "--on", "e", "--save"});
  ASSERT_EQ(r.code, 0) << r.err;
  r = scan({});
  EXPECT_EQ(Slurp(page), exact);
}

// The records report from the command line: --report FILE beside the page,
// its summary line on stdout, the same page as without it; save --report
// too; a report that cannot be written is an error (exit 3) while the page is
// still written; option letter v writes cache.csv beside CACHE.HTM.
TEST(CliScanTest, RecordsReportAndItsSummaryLine) {
  testing_support::TempDir tmp;
  const DemoCli demo(tmp.path());
  ASSERT_EQ(demo.made.code, 0) << demo.made.out << demo.made.err;
  const fs::path& prefix = demo.prefix;
  const fs::path& page = demo.page;
  Result r = demo.Run({"scan-cache", "--exact"});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string plain_page = Slurp(page);
  EXPECT_EQ(r.out.find("records:"), std::string::npos);

  r = demo.Run({"scan-cache", "--exact", "--report", (tmp.path() / "records.csv").string()});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Slurp(page), plain_page);
  const std::regex summary(
      "records: ([0-9]+) read, 27 listed, ([0-9]+) filtered, ([0-9]+) without a cache file, "
      "([0-9]+) duplicates, 0 unreadable\n");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.out, m, summary)) << r.out;
  const std::string report = Slurp(tmp.path() / "records.csv");
  EXPECT_TRUE(report.starts_with("address,type,cache_file,format,"));
  std::size_t rows = 0;
  for (std::size_t at = report.find("\r\n"); at != std::string::npos;
       at = report.find("\r\n", at + 2))
    ++rows;
  EXPECT_EQ(rows, std::stoul(m[1]) + 1);
  EXPECT_FALSE(fs::exists(prefix / "drive_c" / "SURFKEEP" / "cache.csv"));

  r = demo.Run({"save", "www.example.com/", "--report", (tmp.path() / "saved.csv").string()});
  EXPECT_NE(r.out.find("records: "), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(tmp.path() / "saved.csv"));

  fs::remove(page);
  r = demo.Run({"scan-cache", "--report", (tmp.path() / "missing" / "r.csv").string()});
  EXPECT_EQ(r.code, 3) << r.err;
  EXPECT_NE(r.err.find("Unable to write records report"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("records:"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(page));
  r = demo.Run({"scan-cache", "--report"});
  EXPECT_EQ(r.code, 2);
  // A named report is written into a device as it is and never replaces a
  // special file; a FIFO nobody reads is refused at once.
  const fs::path fifo = tmp.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  r = demo.Run({"scan-cache", "--report", fifo.string()});
  EXPECT_EQ(r.code, 3) << r.err;
  EXPECT_TRUE(fs::is_fifo(fifo));
  const fs::path device = tmp.path() / "null";
  if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    r = demo.Run({"scan-cache", "--report", device.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("records: "), std::string::npos);
    EXPECT_TRUE(fs::is_character_file(device));
  }

  r = demo.Run({"set-options", "--on", "v", "--save"});
  ASSERT_EQ(r.code, 0) << r.err;
  r = demo.Run({"scan-cache"});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string own = Slurp(prefix / "drive_c" / "SURFKEEP" / "cache.csv");
  EXPECT_NE(own.find(",pattern,listed,"), std::string::npos);
  EXPECT_EQ(r.out.find("records:"), std::string::npos);
}

// The Communicator demo folder: the configuration search finds its program,
// bookmark file and cache index where Communicator keeps them, and the exact
// index reads its format 5 records.
TEST(CliScanTest, CommunicatorDemoFolderIsFoundAndReadExactly) {
  testing_support::TempDir tmp;
  const fs::path prefix = tmp.path() / "p";
  fs::create_directories(prefix / "drive_c" / "SURFKEEP");
  Result r = RunProgram(tmp.path(), {SURFKEEP_MAKE_PROFILE_PATH, "--communicator",
                                     (prefix / "drive_c" / "Program Files" / "Netscape").string()});
  ASSERT_EQ(r.code, 0) << r.err;
  auto cli = [&](std::vector<std::string> words) {
    std::vector<std::string> argv = {SURFKEEP_CLI_PATH, "--prefix", prefix.string(),
                                     "--program-dir", "C:\\SURFKEEP"};
    argv.insert(argv.end(), words.begin(), words.end());
    return RunProgram(tmp.path(), argv);
  };
  r = cli({"--answer", "yes", "--answer", "yes", "--answer", "yes", "configure", "--search"});
  ASSERT_EQ(r.code, 0) << r.err;
  for (const char* found : {"C:\\Program Files\\Netscape\\Communicator\\Program\\netscape.exe",
                            "C:\\Program Files\\Netscape\\Users\\demo\\bookmark.htm",
                            "C:\\Program Files\\Netscape\\Users\\demo\\CACHE\\FAT.DB"})
    EXPECT_NE(r.err.find(std::string("[Surfkeep Question] ") + found), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Configuration saved to disk !"), std::string::npos) << r.err;
  r = cli(
      {"--answer", "cancel", "scan-cache", "--exact", "--report", (tmp.path() / "r.csv").string()});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("[Surfkeep Result] 27 addresses found"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("records: 35 read, 27 listed, 7 filtered, 1 without a cache file"),
            std::string::npos)
      << r.out;
  EXPECT_NE(Slurp(tmp.path() / "r.csv").find(",5,GET,"), std::string::npos);
}

TEST(CliScanTest, AboutPrintsTheBoxTexts) {
  testing_support::TempDir tmp;
  Result r = RunProgram(tmp.path(), {SURFKEEP_CLI_PATH, "--prefix", (tmp.path() / "p").string(),
                                     "--program-dir", "C:\\SURFKEEP", "about"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "Surfkeep 32 ver.  5.00\n32 bit version\n");
}

// A save from the command line on the demo prefix, as the README shows it: a
// copy with followed links that browses from SAVED.HTM, then a move that
// takes the pages out of the cache.
// Runs started at once into one local folder: each either saves or is told
// at once that another run is saving there; none fails halfway, and the
// folder ends with a whole save. Many rounds, each bounded.
TEST(CliScanTest, SavesIntoOneFolderAtOnceEachSaveOrSaySo) {
  alarm(240);
  testing_support::TempDir tmp;
  const fs::path prefix = tmp.path() / "demo";
  const fs::path script = fs::path(SURFKEEP_SOURCE_ROOT) / "tools" / "demo" / "run-demo.sh";
  Result r = RunProgram(tmp.path(), {"/bin/sh", script.string(), "--no-build", "--build-dir",
                                     SURFKEEP_BUILD_ROOT, "--prefix", prefix.string()});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string program = (prefix / "drive_c" / "SURFKEEP" / "surfkeep-cli").string();
  constexpr int kRuns = 3;
  int saved = 0, refused = 0;
  for (int round = 0; round < 10; ++round) {
    pid_t pids[kRuns];
    for (int k = 0; k < kRuns; ++k) {
      const std::string err = (tmp.path() / ("err" + std::to_string(k))).string();
      const std::string clip = (tmp.path() / ("clip" + std::to_string(k))).string();
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
      posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0644);
      std::vector<std::string> args{
          program,       "--prefix", prefix.string(), "--answer", "no",
          "--clipboard", clip,       "save",          "/",        "--delete-existing"};
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ASSERT_EQ(::posix_spawn(&pids[k], program.c_str(), &actions, nullptr, argv.data(), environ),
                0);
      posix_spawn_file_actions_destroy(&actions);
    }
    for (int k = 0; k < kRuns; ++k) {
      int status = 0;
      ASSERT_EQ(::waitpid(pids[k], &status, 0), pids[k]);
      const std::string err = Slurp(tmp.path() / ("err" + std::to_string(k)));
      ASSERT_TRUE(WIFEXITED(status)) << err;
      const int code = WEXITSTATUS(status);
      if (code == 0) {
        EXPECT_NE(err.find("[Surfkeep Result] "), std::string::npos) << err;
        ++saved;
      } else {
        EXPECT_EQ(code, 3) << err;
        EXPECT_NE(err.find("[Surfkeep Error] The folder C:\\SURFKEEP\\LOCAL.H is being saved "
                           "by another run.\n"),
                  std::string::npos)
            << err;
        ++refused;
      }
      EXPECT_EQ(err.find("Disk full"), std::string::npos) << err;
    }
  }
  EXPECT_GT(saved, 0);
  const std::string index = Slurp(prefix / "drive_c" / "SURFKEEP" / "LOCAL.H" / "_INDEX0a.HTM");
  EXPECT_TRUE(index.ends_with("</BODY>\r\n</HTML>\r\n")) << index.size();
  std::printf("%d runs saved, %d were told another run was saving\n", saved, refused);
  alarm(0);
}

TEST(CliScanTest, SaveCopiesWithFollowedLinksThenMovesOutOfTheCache) {
  testing_support::TempDir tmp;
  const fs::path prefix = tmp.path() / "demo";
  const fs::path script = fs::path(SURFKEEP_SOURCE_ROOT) / "tools" / "demo" / "run-demo.sh";
  Result r = RunProgram(tmp.path(), {"/bin/sh", script.string(), "--no-build", "--build-dir",
                                     SURFKEEP_BUILD_ROOT, "--prefix", prefix.string()});
  ASSERT_EQ(r.code, 0) << r.err;
  const fs::path program = prefix / "drive_c" / "SURFKEEP";
  const fs::path clipboard = tmp.path() / "clip.txt";
  r = RunProgram(tmp.path(),
                 {(program / "surfkeep-cli").string(), "--prefix", prefix.string(), "--answer",
                  "no", "--clipboard", clipboard.string(), "save", "www.example.com/", "--follow"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::smatch m;
  ASSERT_TRUE(
      std::regex_search(r.err, m, std::regex("\\[Surfkeep Result\\] ([0-9]+) files transfered.\n")))
      << r.err;
  EXPECT_GT(std::stoi(m[1]), 3);
  EXPECT_EQ(Slurp(clipboard), "file:///C|/SURFKEEP/WWW_EXAMPLE_COM-.H/_INDEX0a.HTM");
  const fs::path saved = program / "WWW_EXAMPLE_COM-.H";
  ASSERT_TRUE(fs::exists(saved / "_INDEX0a.HTM")) << r.err;
  EXPECT_TRUE(fs::exists(saved / "surfkico.gif"));
  const std::string list = Slurp(program / "saved.htm");
  EXPECT_NE(list.find("<LI><A HREF=\"WWW_EXAMPLE_COM-.H/_INDEX0a.HTM\">"), std::string::npos)
      << list;
  // A page that links to another server's page follows it with --follow.
  EXPECT_NE(Slurp(saved / "_INDEX0a.HTM").find("followed links:"), std::string::npos);

  const fs::path cache = prefix / "drive_c" / "NETSCAPE" / "USERS" / "DEMO" / "CACHE";
  auto cached = [&] {
    int n = 0;
    for (const auto& e : fs::directory_iterator(cache)) n += e.path().filename() != "FAT.DB";
    return n;
  };
  const int before = cached();
  r = RunProgram(tmp.path(),
                 {(program / "surfkeep-cli").string(), "--prefix", prefix.string(), "--answer",
                  "cancel", "save", "www.example.com/", "--move", "--dir", "MOVED"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(fs::exists(program / "MOVED.H" / "_INDEX0a.HTM"));
  EXPECT_LT(cached(), before);
  r = RunProgram(tmp.path(), {SURFKEEP_CLI_PATH, "--prefix", prefix.string(), "save"});
  EXPECT_EQ(r.code, 2);
}

}  // namespace
