/*
 * Checks how the program's settings get to disk and back, and what is derived from them at start.
 * SaveSettings writes six lines to Surfkeep.CFG by replacing the file, and LoadSettings reads them
 * into the settings in memory, where a key the file lacks keeps its value. The option letters from
 * that file are then changed by SetLetter and, joined to the first program argument, turned into
 * flags by ParseRunLetters. Tests work on a TestWorld with its own folder tree and recorded boxes,
 * so a fatal save shows up as a box and an exit code.
 */
#include "shell/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "shell/app.h"
#include "shell/run_letters.h"
#include "support/host_limits.h"
#include "support/test_world.h"
#include "win/paths/env.h"

namespace fs = std::filesystem;

namespace {

using testing_support::TestWorld;

// The spelling matters: SaveSettings gives a new file exactly this name, and the folder listings
// are compared by case. Opening the file ignores case.
constexpr const char* kCfg = "C:\\SURFKEEP\\Surfkeep.CFG";
constexpr const char* kOldMessage =
    "Configuration is old.\r\n\r\nPlease configure again and check options!";

// A string literal with its NUL bytes.
template <size_t N>
std::string Bytes(const char (&s)[N]) {
  // N counts the closing NUL of the literal, hence N - 1. Building the string from the pointer
  // alone would stop at the first NUL inside: "a\0b" has N = 4 and gives 3 bytes.
  return std::string(s, N - 1);
}

TEST(SettingsTest, SaveThenLoadRoundTrip) {
  TestWorld w;
  w.app.settings.FatPath = "C:\\Netscape\\Cache\\FAT.DB";
  w.app.settings.NavigatorExe = "C:\\Netscape\\Program\\netscape.exe";
  w.app.settings.OptionString = "hfgt";
  shell::SaveSettings(w.app, w.app.settings);
  EXPECT_EQ(w.ReadFile("C:\\SURFKEEP\\Surfkeep.CFG"),
            "VER=5.00\r\nFAT=C:\\Netscape\\Cache\\FAT.DB\r\nRUN=C:\\Netscape\\Program\\netscape.exe"
            "\r\nBMF=\r\nWCP=C:\\SURFKEEP\\\r\nOPT=hfgt\r\n");
  // A second world starts from the default letters "hfgtasnb", so "hfgt" can only have come from
  // the file. The other spelling of the name shows that case is ignored.
  TestWorld fresh;
  fresh.WriteFile("C:\\SURFKEEP\\SURFKEEP.CFG", w.ReadFile("C:\\SURFKEEP\\Surfkeep.CFG"));
  EXPECT_TRUE(shell::LoadSettings(fresh.app, fresh.app.settings));
  EXPECT_EQ(fresh.app.settings.OptionString, "hfgt");
  EXPECT_TRUE(fresh.ui.boxes.empty());
}

// No file at all brings no message, whereas an empty file counts as an old configuration and does.
TEST(LoadSettingsTest, NoFileGivesDefaultsAndNoMessage) {
  TestWorld w;
  EXPECT_FALSE(shell::LoadSettings(w.app, w.app.settings));
  EXPECT_EQ(w.app.settings.OptionString, "hfgtasnb");
  EXPECT_EQ(w.app.settings.FatPath, "");
  EXPECT_TRUE(w.ui.boxes.empty());
}

// One settings file per case: what LoadSettings returns, the values it leaves,
// and whether the "Configuration is old" box came.
TEST(LoadSettingsTest, FileContents) {
  // The result is true when both the FAT and RUN values are filled, whatever the version. A
  // missing or different VER resets the letters to the default and shows the box, but keeps the
  // paths. Keys are found anywhere in a line: in "VER=5.00FAT=F" the version reads "5.00FAT=F" and
  // does not match, while FAT still gives F. In the case ending in X the first ten characters of
  // the version are "5.00" and six blanks; trimming after the cut would make them match, and the
  // expected box rules that out.
  struct Case {
    const char* name;
    std::string file;
    bool result;
    std::string fat, run, bmf, opt;
    bool old_box;
  } cases[] = {
      {"complete",
       "VER=5.00\r\nFAT=C:\\N\\CACHE\\FAT.DB\r\nRUN=C:\\N\\N.EXE\r\nBMF=C:\\B.HTM\r\nWCP=X\r\nOPT="
       "hy\r\n",
       true, "C:\\N\\CACHE\\FAT.DB", "C:\\N\\N.EXE", "C:\\B.HTM", "hy", false},
      {"trailing blanks tabs NULs",
       Bytes("VER=5.00 \t\r\nFAT=C:\\My Files\\FAT.DB \0\t \0\r\nRUN=R\t\r\nOPT=ab  \r\n"), true,
       "C:\\My Files\\FAT.DB", "R", "", "ab", false},
      {"key anywhere in a line", "VER=5.00\r\nFAT=F\r\nRUN=R\r\nXOPT=htp\r\n", true, "F", "R", "",
       "htp", false},
      {"empty OPT", "VER=5.00\r\nFAT=F\r\nRUN=R\r\nOPT=\r\n", true, "F", "R", "", "", false},
      {"no VER keeps paths, loses letters", "FAT=F\r\nRUN=R\r\nBMF=B\r\nOPT=xyz\r\n", true, "F",
       "R", "B", "hfgtasnb", true},
      {"VER cut to ten characters", "VER=5.00      X\r\nFAT=F\r\nRUN=R\r\nOPT=q\r\n", true, "F",
       "R", "", "hfgtasnb", true},
      {"other version", "VER=4.00\r\nFAT=F\r\nRUN=R\r\nOPT=q\r\n", true, "F", "R", "", "hfgtasnb",
       true},
      {"later line wins", "VER=5.00\r\nFAT=A\r\nFAT=B\r\nRUN=R\r\n", true, "B", "R", "", "hfgtasnb",
       false},
      {"no RUN is not configured", "VER=5.00\r\nFAT=F\r\n", false, "F", "", "", "hfgtasnb", false},
      {"empty file", "", false, "", "", "", "hfgtasnb", true},
      {"no line ends", "VER=5.00FAT=F", false, "F", "", "", "hfgtasnb", true},
      {"LF only lines (a host file)", "VER=5.00\nFAT=F\nRUN=R\n", true, "F", "R", "", "hfgtasnb",
       false},
      {"Ctrl-Z ends the file", "VER=5.00\r\nFAT=F\r\n\x1ARUN=R\r\n", false, "F", "", "", "hfgtasnb",
       false},
      {"unix file keeps its letters", "VER=5.00\nOPT=t\n", false, "", "", "", "t", false},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh world, since values from the case before would stay wherever a file
    // lacks the key.
    TestWorld w;
    w.WriteFile(kCfg, c.file);
    EXPECT_EQ(shell::LoadSettings(w.app, w.app.settings), c.result) << c.name;
    EXPECT_EQ(w.app.settings.FatPath, c.fat) << c.name;
    EXPECT_EQ(w.app.settings.NavigatorExe, c.run) << c.name;
    EXPECT_EQ(w.app.settings.BookmarkFile, c.bmf) << c.name;
    EXPECT_EQ(w.app.settings.OptionString, c.opt) << c.name;
    bool old_box = !w.ui.boxes.empty() && w.ui.boxes[0].text == kOldMessage &&
                   w.ui.boxes[0].caption == "Surfkeep Information";
    EXPECT_EQ(old_box, c.old_box) << c.name;
    EXPECT_LE(w.ui.boxes.size(), 1u) << c.name;
  }
}

TEST(LoadSettingsTest, ValuesAreCutTo255Characters) {
  TestWorld w;
  // 300 and 100000 are far over the limit, and the 256 letters of OPT are one over it. OPT also
  // stands last without a line end.
  std::string fat(300, 'f'), run(100000, 'r');
  w.WriteFile(kCfg,
              "VER=5.00\r\nFAT=" + fat + "\r\nRUN=" + run + "\r\nOPT=" + std::string(256, 'o'));
  EXPECT_TRUE(shell::LoadSettings(w.app, w.app.settings));
  EXPECT_EQ(w.app.settings.FatPath, std::string(255, 'f'));
  EXPECT_EQ(w.app.settings.NavigatorExe, std::string(255, 'r'));
  EXPECT_EQ(w.app.settings.OptionString, std::string(255, 'o'));
}

TEST(LoadSettingsTest, MissingKeysKeepTheValuesInMemory) {
  TestWorld w;
  w.app.settings.FatPath = "C:\\OLD\\FAT.DB";
  w.app.settings.NavigatorExe = "C:\\OLD\\N.EXE";
  w.app.settings.BookmarkFile = "C:\\OLD\\B.HTM";
  w.app.settings.OptionString = "ht";
  // VER must be present here, or the letters "ht" would be reset to the default. The result is
  // true although the file has neither FAT nor RUN, because the values already in memory are what
  // counts.
  w.WriteFile(kCfg, "VER=5.00\r\nBMF=C:\\NEW\\B.HTM\r\n");
  EXPECT_TRUE(shell::LoadSettings(w.app, w.app.settings));
  EXPECT_EQ(w.app.settings.FatPath, "C:\\OLD\\FAT.DB");
  EXPECT_EQ(w.app.settings.BookmarkFile, "C:\\NEW\\B.HTM");
  EXPECT_EQ(w.app.settings.OptionString, "ht");
}

TEST(LoadSettingsTest, BadInputIsReadWithoutHarm) {
  std::string garbage;
  // The multiplier is odd, so each run of 256 steps gives every byte value once, with CR, LF, NUL
  // and Ctrl-Z among them. The bytes are the same in each run of the test.
  for (int i = 0; i < 20000; ++i) garbage += static_cast<char>((i * 7919 + 13) % 256);
  std::string nuls(5000, '\0');
  struct Case {
    const char* name;
    std::string file;
  } cases[] = {
      {"binary garbage", garbage},
      {"garbage around keys", garbage + "\rFAT=F\rRUN=R\r" + garbage},
      {"only NULs", nuls},
      {"NULs inside lines", "FAT=" + nuls + "X\r\n" + nuls},
      {"long lines without ends", std::string(100000, 'a') + "FAT=" + std::string(100000, 'b')},
      {"Ctrl-Z in the middle", "FAT=F\r\nRUN=R\x1A" + garbage},
      {"a lone CR", "\r"},
  };
  for (const Case& c : cases) {
    TestWorld w;
    w.WriteFile(kCfg, c.file);
    shell::LoadSettings(w.app, w.app.settings);
    for (const std::string* v : {&w.app.settings.FatPath, &w.app.settings.NavigatorExe,
                                 &w.app.settings.BookmarkFile, &w.app.settings.OptionString}) {
      EXPECT_LE(v->size(), 255u) << c.name;
    }
  }
  TestWorld w;
  // The key stands after 100000 other characters, so the whole line has to be searched and only
  // the value cut: the first 255 of the b's remain.
  w.WriteFile(kCfg, std::string(100000, 'a') + "FAT=" + std::string(100000, 'b'));
  shell::LoadSettings(w.app, w.app.settings);
  EXPECT_EQ(w.app.settings.FatPath, std::string(255, 'b'));
  // Ctrl-Z ends the file right after R, so none of the garbage gets into the value. The missing
  // VER does not change the result, as both paths are set.
  w.WriteFile(kCfg, "FAT=F\r\nRUN=R\x1A" + garbage);
  EXPECT_TRUE(shell::LoadSettings(w.app, w.app.settings));
  EXPECT_EQ(w.app.settings.NavigatorExe, "R");
}

TEST(LoadSettingsTest, UnreadableSettingsFileIsLikeNone) {
  TestWorld w;
  fs::create_directories(w.Host(kCfg));  // a folder in the file's place
  EXPECT_FALSE(shell::LoadSettings(w.app, w.app.settings));
  EXPECT_TRUE(w.ui.boxes.empty());
}

// Each test gets its own fixture object and so its own world. The tests set up one obstacle, call
// Save, and then look at the exit code, the box, the old file and the names left in the folder.
class SaveSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.app.settings.FatPath = "C:\\N\\CACHE\\FAT.DB";
    w.app.settings.NavigatorExe = "C:\\N\\N.EXE";
    // Marked as changed from the start, so a test can see that a good save clears the mark and a
    // failed one leaves it.
    w.app.settings.OptionsChanged = true;
  }
  // Runs SaveSettings and returns the exit code it ended with, or -1.
  int Save() {
    // A failed save ends in ProgramEnded. Turning it into a number lets the test go on and look at
    // what was left on disk.
    try {
      shell::SaveSettings(w.app, w.app.settings);
    } catch (const shell::ProgramEnded& e) {
      return e.code;
    }
    return -1;
  }
  bool FatalShown() const {
    return w.ui.boxes.size() == 1 && w.ui.boxes[0].text == "Unable to write configuration file" &&
           w.ui.boxes[0].caption == "Surfkeep ERROR";
  }
  // The program folder holds the settings file (or what is in its place) and
  // no temporary file.
  bool OnlyTheSettingsFile() const {
    // The whole set of names is compared, so a temporary file left over under any name makes this
    // false.
    return w.Names("C:\\SURFKEEP") == std::set<std::string>{"Surfkeep.CFG"};
  }
  TestWorld w;
  // Differs from what Save would write, so a kept file can be told from a replaced one.
  const std::string old_file = "VER=5.00\r\nFAT=OLD\r\nRUN=OLD\r\nOPT=h\r\n";
};

TEST_F(SaveSettingsTest, WritesSixLinesAndClearsOptionsChanged) {
  w.WriteFile("C:\\SURFKEEP\\surfkeep.cfg", old_file);  // any spelling is replaced
  w.app.settings.BookmarkFile = "C:\\My Docs\\bookmark.htm";
  EXPECT_EQ(Save(), -1);
  EXPECT_EQ(w.ReadFile(kCfg),
            "VER=5.00\r\nFAT=C:\\N\\CACHE\\FAT.DB\r\nRUN=C:\\N\\N.EXE\r\nBMF=C:\\My "
            "Docs\\bookmark.htm\r\n"
            "WCP=C:\\SURFKEEP\\\r\nOPT=hfgtasnb\r\n");
  EXPECT_FALSE(w.app.settings.OptionsChanged);
  // The file keeps the spelling it had. A second file beside it, named Surfkeep.CFG, would show up
  // here as another name.
  EXPECT_EQ(w.Names("C:\\SURFKEEP"), std::set<std::string>{"surfkeep.cfg"});
  EXPECT_TRUE(w.ui.boxes.empty());
}

TEST_F(SaveSettingsTest, FailedWriteKeepsTheOldFile) {
  w.WriteFile(kCfg, old_file);
  {
    // Ten bytes are just the first line, "VER=5.00" with CR LF, so the file is created but cannot
    // be completed. The block ends the limit before the checks.
    testing_support::ScopedLimit full_disk(RLIMIT_FSIZE, 10);  // the write fails after the open
    EXPECT_EQ(Save(), 1);
  }
  EXPECT_TRUE(FatalShown());
  EXPECT_EQ(w.ReadFile(kCfg), old_file);
  // The mark must stay, because the changes are still not on disk.
  EXPECT_TRUE(w.app.settings.OptionsChanged);
  EXPECT_TRUE(OnlyTheSettingsFile());
}

TEST_F(SaveSettingsTest, FailedCreateKeepsTheOldFile) {
#ifdef __SANITIZE_ADDRESS__
  // Skipping returns from the test at once, before the descriptor limit is set.
  GTEST_SKIP() << "the sanitizers' run-time needs descriptors of its own";
#endif
  w.WriteFile(kCfg, old_file);
  {
    // One descriptor left: the folder is opened, the temporary file is not.
    const int free_fd = ::dup(0);
    ::close(free_fd);
    // dup returns the lowest free descriptor, and the limit is one above the highest number
    // allowed. If 5 is free, the limit is 6: one open gets 5 and the next one fails. The limit has
    // to be gone before ReadFile below, which needs a descriptor too.
    testing_support::ScopedLimit one_file(RLIMIT_NOFILE, static_cast<rlim_t>(free_fd) + 1);
    EXPECT_EQ(Save(), 1);
  }
  EXPECT_TRUE(FatalShown());
  EXPECT_EQ(w.ReadFile(kCfg), old_file);
  EXPECT_EQ(w.ui.beeps, std::vector<shell::Beep>{shell::Beep::Error});
}

TEST_F(SaveSettingsTest, FailedReplaceLeavesNoTemporaryFile) {
  // A file cannot take the place of a folder, so the save fails at its last step, with the
  // temporary file already written and still to be removed.
  fs::create_directories(w.Host(std::string(kCfg) + "\\sub"));  // a folder named Surfkeep.CFG
  EXPECT_EQ(Save(), 1);
  EXPECT_TRUE(FatalShown());
  EXPECT_TRUE(OnlyTheSettingsFile());
}

TEST_F(SaveSettingsTest, ReadOnlySettingsFileIsNotOverwritten) {
  fs::path host = w.WriteFile(kCfg, old_file);
  // Replacing a file by renaming asks for write permission on the folder, not on the file. The
  // read-only mark is therefore respected only if SaveSettings looks at it itself.
  fs::permissions(host, fs::perms::owner_read);
  EXPECT_EQ(Save(), 1);
  EXPECT_TRUE(FatalShown());
  EXPECT_EQ(w.ReadFile(kCfg), old_file);
  EXPECT_TRUE(OnlyTheSettingsFile());
}

TEST_F(SaveSettingsTest, MissingProgramFolderIsFatal) {
  // The fatal end cannot change to this folder either, and the box must appear all the same.
  w.app.ProgramDir = "C:\\NOWHERE\\";
  EXPECT_EQ(Save(), 1);
  EXPECT_TRUE(FatalShown());
}

TEST_F(SaveSettingsTest, APlantedLinkIsReplacedNotWrittenThrough) {
  // Links named like the settings file and like the temporary name of
  // earlier versions, both pointing at a file outside the program folder.
  fs::path victim = w.prefix() / "victim";
  { std::ofstream(victim) << "keep"; }
  for (const char* name : {"Surfkeep.CFG", "Surfkeep.CF$"}) {
    fs::create_symlink(victim, w.Host("C:\\SURFKEEP\\") / name);
  }
  EXPECT_EQ(Save(), -1);
  EXPECT_EQ(w.ReadFile(kCfg).substr(0, 10), "VER=5.00\r\n");
  // The name itself now belongs to a plain file; the link was replaced, and the file it pointed at
  // keeps its text.
  EXPECT_FALSE(fs::is_symlink(w.Host(kCfg)));
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
}

TEST_F(SaveSettingsTest, ConcurrentSavesEachLeaveAWholeFile) {
  // Three program objects on one prefix save at once, round after round,
  // while the file is read: every read sees one whole settings file, and
  // every save succeeds.
  struct Saver {
    // The number goes into all three paths, so the three savers write different texts and a
    // mixture of two of them can be recognised.
    explicit Saver(const fs::path& prefix, int n) : env(prefix), app(env, ui, clipboard) {
      // Throwing brings a fatal save back to the loop of its thread, where it is counted. An
      // exception that left the thread function would end the whole test program.
      app.terminate = [](int code) { throw shell::ProgramEnded{code}; };
      app.ProgramDir = "C:\\SURFKEEP\\";
      app.settings.FatPath = "C:\\N" + std::to_string(n) + "\\CACHE\\FAT.DB";
      app.settings.NavigatorExe = "C:\\N" + std::to_string(n) + "\\NETSCAPE.EXE";
      app.settings.BookmarkFile = "C:\\N" + std::to_string(n) + "\\BOOKMARK.HTM";
    }
    // Members are built in the order they are declared, so env, ui and clipboard must stay above
    // app, which is constructed from them.
    win::Env env;
    testing_support::RecorderUi ui;
    win::MemoryClipboard clipboard;
    shell::App app;
    int failures = 0;
  };
  std::vector<std::unique_ptr<Saver>> savers;
  std::set<std::string> whole;
  for (int n = 0; n < 3; ++n) {
    // Held by pointer, so a Saver stays at its address while the vector grows and the threads can
    // keep a plain pointer to it.
    savers.push_back(std::make_unique<Saver>(w.prefix(), n));
    const auto& s = savers.back()->app.settings;
    whole.insert("VER=5.00\r\nFAT=" + s.FatPath + "\r\nRUN=" + s.NavigatorExe +
                 "\r\nBMF=" + s.BookmarkFile + "\r\nWCP=C:\\SURFKEEP\\\r\nOPT=hfgtasnb\r\n");
  }
  // One save before the threads start, so the reader finds a file from its first read on.
  shell::SaveSettings(savers[0]->app, savers[0]->app.settings);
  std::atomic<int> running{3};
  std::vector<std::thread> threads;
  for (auto& saver : savers) {
    threads.emplace_back([&running, s = saver.get()] {
      for (int round = 0; round < 200; ++round) {
        try {
          shell::SaveSettings(s->app, s->app.settings);
        } catch (const shell::ProgramEnded&) {
          ++s->failures;
        }
      }
      --running;
    });
  }
  int reads = 0, broken = 0;
  // The second condition guarantees one read even if all threads finish before the loop begins.
  while (running > 0 || reads == 0) {
    std::string text = w.ReadFile(kCfg);
    ++reads;
    // Only counted here and checked once after the loop, so a broken save gives one report with
    // the number of reads.
    if (whole.count(text) == 0) ++broken;
  }
  // The failure counts are plain ints written by the threads, so they may be read only after the
  // join.
  for (auto& t : threads) t.join();
  EXPECT_EQ(broken, 0) << "of " << reads << " reads";
  for (const auto& s : savers) EXPECT_EQ(s->failures, 0);
  EXPECT_EQ(whole.count(w.ReadFile(kCfg)), 1u);
  EXPECT_TRUE(OnlyTheSettingsFile());
}

TEST(LettersTest, HasLetterAndSetLetter) {
  TestWorld w;
  EXPECT_TRUE(shell::HasLetter(w.app.settings, 'h'));
  EXPECT_FALSE(shell::HasLetter(w.app.settings, 'H'));  // case-sensitive
  // Taking away a letter that is not there, or adding one that is, changes nothing and must not
  // set OptionsChanged. A new letter goes to the end of the string.
  shell::SetLetter(w.app.settings, false, 'q');
  EXPECT_EQ(w.app.settings.OptionString, "hfgtasnb");
  EXPECT_FALSE(w.app.settings.OptionsChanged);
  shell::SetLetter(w.app.settings, true, 'h');
  EXPECT_FALSE(w.app.settings.OptionsChanged);
  shell::SetLetter(w.app.settings, true, 'y');
  EXPECT_EQ(w.app.settings.OptionString, "hfgtasnby");
  EXPECT_TRUE(w.app.settings.OptionsChanged);
  w.app.settings.OptionString = "hxhx";
  shell::SetLetter(w.app.settings, false, 'x');  // the first occurrence goes
  EXPECT_EQ(w.app.settings.OptionString, "hhx");
  // Unchanged stays marked.
  shell::SetLetter(w.app.settings, false, 'q');
  EXPECT_TRUE(w.app.settings.OptionsChanged);
}

TEST(RunLettersTest, FlagsAndSortMode) {
  // The first argument goes before the stored letters and the whole is raised: "!d" and "hfgtasub"
  // give "!DHFGTASUB". D gives sort mode 2 even with U and B present, U and B without D give 0,
  // and none of the three gives 1. Only a..z are raised, so \xE9 stays. The "!" turns tracing on
  // from either source.
  struct Case {
    const char* arg1;
    const char* letters;
    const char* run_letters;
    int sort;
    bool trace;
  } cases[] = {
      {"", "hfgtasdub", "HFGTASDUB", 2, false},
      {"", "hfgtasub", "HFGTASUB", 0, false},
      {"", "hfgtas", "HFGTAS", 1, false},
      {"!d", "hfgtasub", "!DHFGTASUB", 2, true},
      {"", "h\xE9\xC4z1!", "H\xE9\xC4Z1!", 1, true},
  };
  for (const Case& c : cases) {
    TestWorld w;
    w.app.cmdline.args[0] = c.arg1;
    const shell::RunLetters run = shell::ParseRunLetters(w.app.cmdline, c.letters);
    EXPECT_EQ(run.Text, c.run_letters);
    EXPECT_EQ(run.SortMode, c.sort) << c.letters;
    EXPECT_EQ(run.TraceMode(), c.trace) << c.letters;
    EXPECT_EQ(run.Flags.Trace, c.trace) << c.letters;
  }
}

TEST(RunLettersTest, EachLetterSetsItsFlag) {
  using F = shell::RunFlagSet;
  struct Case {
    char letter;
    bool F::*flag;
  } cases[] = {{'p', &F::P}, {'o', &F::O}, {'l', &F::L}, {'r', &F::R}, {'!', &F::Trace},
               {'t', &F::T}, {'a', &F::A}, {'s', &F::S}, {'w', &F::W}, {'c', &F::C},
               {'b', &F::B}, {'m', &F::M}, {'j', &F::J}};
  for (const Case& c : cases) {
    TestWorld w;
    // The letters n, i, z, x and y set none of the flags in the table, so the one added at the end
    // has to account for what is found.
    const shell::RunLetters run =
        shell::ParseRunLetters(w.app.cmdline, std::string("nizxy") + c.letter);
    for (const Case& other : cases) {
      // Each letter is checked against all 13 flags. The one overlap is j, which sets O as well as
      // J.
      bool expected = other.letter == c.letter || (c.letter == 'j' && other.letter == 'o');
      EXPECT_EQ(run.Flags.*other.flag, expected) << c.letter << " " << other.letter;
    }
  }
  // A later parse clears what the earlier one set.
  TestWorld w;
  const shell::RunLetters first = shell::ParseRunLetters(w.app.cmdline, "pj");
  EXPECT_TRUE(first.Flags.P && first.Flags.O && first.Flags.J);
  const shell::RunLetters later = shell::ParseRunLetters(w.app.cmdline, "h");
  EXPECT_FALSE(later.Flags.P || later.Flags.O || later.Flags.J);
}

TEST(NavigatorDirTest, FromArgumentOrFatPath) {
  // A second argument other than "/" wins; it is raised and gets a closing backslash if it has
  // none. Otherwise the FAT path is cut before its first CACHE folder, in any case of letters and
  // with its spelling kept: "c:\nav\cache\cache\fat.db" gives "c:\nav\". With no FAT path either,
  // the program folder is used.
  struct Case {
    const char* arg2;
    const char* fat;
    const char* dir;
  } cases[] = {
      {"C:\\Netscape\\Users\\Me", "C:\\Other\\Cache\\FAT.DB", "C:\\NETSCAPE\\USERS\\ME\\"},
      {"d:\\nav\\", "", "D:\\NAV\\"},
      {"/", "C:\\Netscape\\Cache\\FAT.DB", "C:\\Netscape\\"},
      {"", "C:\\Netscape\\Cache\\FAT.DB", "C:\\Netscape\\"},
      {"", "c:\\nav\\cache\\cache\\fat.db", "c:\\nav\\"},
      {"", "C:\\Netscape\\FAT.DB", "\\"},  // no CACHE: the root of the current drive
      {"", "", "C:\\SURFKEEP\\"},
      {"/", "", "C:\\SURFKEEP\\"},
  };
  for (const Case& c : cases) {
    TestWorld w;
    // Arguments are counted from 1 but stored from 0, so index 1 is the second argument.
    w.app.cmdline.args[1] = c.arg2;
    w.app.settings.FatPath = c.fat;
    EXPECT_EQ(shell::FormNavigatorDir(w.app.ProgramDir, w.app.settings, w.app.cmdline), c.dir)
        << c.arg2 << " " << c.fat;
  }
}

// The backslash stays, so a file name can be appended directly. A path without one gives an empty
// folder, not the name itself.
TEST(ProgramDirTest, CutAtTheLastBackslash) {
  EXPECT_EQ(shell::ProgramDirFromProgramPath("C:\\SURFKEEP\\SURFKEEP.EXE"), "C:\\SURFKEEP\\");
  EXPECT_EQ(shell::ProgramDirFromProgramPath("Z:\\usr\\bin\\surfkeep-cli"), "Z:\\usr\\bin\\");
  EXPECT_EQ(shell::ProgramDirFromProgramPath("C:\\X.EXE"), "C:\\");
  EXPECT_EQ(shell::ProgramDirFromProgramPath("NOSLASH"), "");
}

TEST(CommandLineTest, AnArgumentCountsOnlyWhenNotEmpty) {
  shell::CommandLine cl;
  // Given counts from 1: Given(2) looks at "D:\", and Given(4) at the last entry.
  cl.args = {"", "D:\\", "", ""};
  EXPECT_FALSE(cl.Given(1));
  EXPECT_TRUE(cl.Given(2));
  EXPECT_FALSE(cl.Given(4));
}

}  // namespace
