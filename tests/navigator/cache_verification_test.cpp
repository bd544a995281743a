// SetCacheVerification: the registry value, prefs.js rewritten beside the
// bookmark file with prefs.js0 as the backup, and what happens when a step
// fails.
#include "navigator/cache_verification.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>

#include "shell/messages.h"
#include "support/host_limits.h"
#include "support/read_only_folder.h"
#include "support/test_world.h"
#include "win/files/errors.h"
#include "win/paths/env.h"
#include "win/programs/host_services.h"
#include "win/stores/registry.h"

namespace {

using testing_support::TestWorld;

// The three paths must share one folder: PrefsPath takes the folder from the bookmark file, so a
// changed folder here would leave the tests reading a prefs.js that the code does not touch.
constexpr const char* kBookmarks = "C:\\NETSCAPE\\USERS\\DEFAULT\\BOOKMARK.HTM";
constexpr const char* kPrefs = "C:\\NETSCAPE\\USERS\\DEFAULT\\prefs.js";
constexpr const char* kBackup = "C:\\NETSCAPE\\USERS\\DEFAULT\\prefs.js0";
// Stops just before the value, so a test completes it with the value, the ")" and the line end it
// wants, as in kLine + "0);\r\n".
const std::string kLine = "user_pref(\"browser.cache.check_doc_frequency\", ";

// Files of the user's profile folder, by host name.
std::set<std::string> FolderNames(const std::filesystem::path& folder) {
  // Lists the host folder directly and keeps the case of each name, so "prefs.js" and "PREFS.JS"
  // count as two entries. Folders are listed too, and a leftover temporary file shows up as an
  // extra name.
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    names.insert(e.path().filename().string());
  }
  return names;
}

// Gives each test its own world with a registry in memory and a bookmark file setting. The app
// holds only a pointer to the registry; it is set in the constructor's body, when both members
// exist. No prefs.js is written here, so a test that needs one must write it first.
class CacheVerificationTest : public ::testing::Test {
 protected:
  CacheVerificationTest() {
    w.app.registry = &registry;
    w.app.settings.BookmarkFile = kBookmarks;
  }
  TestWorld w;
  win::MemoryRegistry registry;
};

// With no folder in the setting, the result is a bare "prefs.js", which is then looked up in the
// current directory.
TEST_F(CacheVerificationTest, PrefsPathIsBesideTheBookmarkFile) {
  EXPECT_EQ(navigator::PrefsPath(kBookmarks), kPrefs);
  EXPECT_EQ(navigator::PrefsPath("bookmark.htm"), "prefs.js");
  EXPECT_EQ(navigator::PrefsPath(""), "prefs.js");
}

TEST_F(CacheVerificationTest, RewritesThePreferenceLineByteForByte) {
  const std::string head = "// Netscape User Preferences\r\n\r\n";
  const std::string tail = "user_pref(\"browser.startup.homepage\", \"x)y\");\r\n";
  // The text in before serves twice: it is the prefs.js the call starts from and the backup
  // expected afterwards.
  struct Case {
    const char* name;
    int mode;
    std::string before;
    std::string after;
  };
  // Mode 2 changes the one character in front of the first ")" of the line, so "15)" becomes
  // "12)": the 5 is replaced and the 1 stays. A line that holds the preference but has nothing to
  // replace still counts as found, so no second line is appended. An appended line ends like the
  // first line: after "a\rb\nc\r\n" it gets "\r", and a file without line ends gets "\r\n". The
  // NUL rows give the length 5, since a plain literal would be cut at the NUL.
  const Case cases[] = {
      {"mode 2 sets 0 to 2", 2, head + kLine + "0);\r\n" + tail, head + kLine + "2);\r\n" + tail},
      {"mode 2 appends", 2, head + tail, head + tail + kLine + "2);\r\n"},
      {"mode 2 writes over whatever stands before ')'", 2, kLine + "15) ;\r\n",
       kLine + "12) ;\r\n"},
      {"mode 1 removes", 1, head + kLine + "2);\r\n" + tail, head + tail},
      {"mode 1 appends nothing", 1, head + tail, head + tail},
      {"mode 1 removes every such line", 1, kLine + "2);\r\n" + tail + kLine + "1);\r\n", tail},
      {"line without ')' kept and found, mode 2", 2, head + kLine + "0;\r\n" + tail,
       head + kLine + "0;\r\n" + tail},
      {"line without ')' removed, mode 1", 1, head + kLine + "0;\r\n" + tail, head + tail},
      {"')' first: nothing before it to replace", 2, ")" + kLine + "0;\r\n",
       ")" + kLine + "0;\r\n"},
      {"no line ends", 2, kLine + "0);", kLine + "2);"},
      {"appended after a last line without its end", 2, "a", "a\r\n" + kLine + "2);\r\n"},
      // Each line keeps its own line end: CR, LF, CR LF; an appended line
      // takes the first line's.
      {"line ends kept", 2, "a\rb\nc\r\n", "a\rb\nc\r\n" + kLine + "2);\r"},
      {"LF only file, mode 2", 2, "// prefs\n" + kLine + "0);\n" + "last\n",
       "// prefs\n" + kLine + "2);\n" + "last\n"},
      {"LF only file, appended", 2, "// prefs\nlast\n", "// prefs\nlast\n" + kLine + "2);\n"},
      {"LF only file, appended after a last line without its end", 2, "// prefs\nlast",
       "// prefs\nlast\n" + kLine + "2);\n"},
      {"replaced line keeps its CR LF in an LF file", 2, "a\n" + kLine + "0);\r\nb\n",
       "a\n" + kLine + "2);\r\nb\n"},
      {"replaced last line without its end", 2, "a\n" + kLine + "0);", "a\n" + kLine + "2);"},
      {"LF only file, mode 1", 1, "// prefs\n" + kLine + "2);\n" + "last\n", "// prefs\nlast\n"},
      {"NUL bytes are kept", 2, std::string("a\0b\r\n", 5) + kLine + "0);\r\n",
       std::string("a\0b\r\n", 5) + kLine + "2);\r\n"},
      {"Ctrl-Z and what follows it are kept", 2, head + "\x1a\r\n" + kLine + "0);\r\n" + tail,
       head + "\x1a\r\n" + kLine + "2);\r\n" + tail},
      {"empty file stays empty", 1, "", ""},
  };
  for (const auto& c : cases) {
    // A new world for each row, so that the prefs.js, the backup, the registry value and
    // VerifyChanged of one row cannot make the next one pass.
    TestWorld fresh;
    win::MemoryRegistry reg;
    fresh.app.registry = &reg;
    fresh.app.settings.BookmarkFile = kBookmarks;
    fresh.WriteFile(kPrefs, c.before);
    navigator::SetCacheVerification(fresh.app, fresh.app.settings, c.mode);
    EXPECT_EQ(fresh.ReadFile(kPrefs), c.after) << c.name;
    // The backup is expected even where the content does not change, as in the rows that append
    // nothing or start from an empty file.
    EXPECT_EQ(fresh.ReadFile(kBackup), c.before) << c.name;
    // The mode number itself is what the registry gets, 1 or 2.
    EXPECT_EQ(reg.ReadDword(navigator::kNavigatorMainKey, "Check Server"),
              static_cast<uint32_t>(c.mode))
        << c.name;
    EXPECT_TRUE(fresh.app.navigator.VerifyChanged) << c.name;
  }
}

// Each call replaces the backup with the prefs.js it found. The first turns 0 into 2 and backs up
// the 0, in place of the older backup; the second removes the line and backs up the 2. The
// original content is then in neither file.
TEST_F(CacheVerificationTest, TwiceInARowKeepsTheFirstResultAsBackup) {
  const std::string original = kLine + "0);\r\nother\r\n";
  w.WriteFile(kPrefs, original);
  w.WriteFile(kBackup, "an older backup");
  navigator::SetCacheVerification(w.app, w.app.settings, 2);
  EXPECT_EQ(w.ReadFile(kBackup), original);
  navigator::SetCacheVerification(w.app, w.app.settings, 1);
  EXPECT_EQ(w.ReadFile(kBackup), kLine + "2);\r\nother\r\n");
  EXPECT_EQ(w.ReadFile(kPrefs), "other\r\n");
}

TEST_F(CacheVerificationTest, RegistryValueLandsInUserReg) {
  // Replaces the registry in memory with the host's, which keeps its values in a file under the
  // prefix.
  auto services = win::MakeHostServices(w.env);
  w.app.UseServices(*services);
  navigator::SetCacheVerification(w.app, w.app.settings, 2);
  std::ifstream in(w.prefix() / "user.reg", std::ios::binary);
  std::string reg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file writes each backslash of a key twice, and the C++ literal doubles them again, hence
  // four. The search stops at the blank after "]", so whatever follows on the header line does not
  // matter.
  size_t key = reg.find("\n[Software\\\\Netscape\\\\Netscape Navigator\\\\Main] ");
  ASSERT_NE(key, std::string::npos) << reg;
  // Searching on from the header keeps a value of the same name under an earlier key from
  // matching.
  EXPECT_NE(reg.find("\"Check Server\"=dword:00000002\n", key), std::string::npos) << reg;
  navigator::SetCacheVerification(w.app, w.app.settings, 1);
  EXPECT_EQ(services->registry->ReadDword(navigator::kNavigatorMainKey, "Check Server"), 1u);
  EXPECT_FALSE(w.Exists(kPrefs));  // no prefs.js: only the registry is written
  EXPECT_TRUE(w.app.navigator.VerifyChanged);
}

// The registry is written first, and its failure is thrown, so neither the file nor VerifyChanged
// is touched. Moving the file step ahead of it would leave prefs.js changed with the old registry
// value.
TEST_F(CacheVerificationTest, RegistryFailureStopsBeforeAnythingElse) {
  w.WriteFile(kPrefs, kLine + "0);\r\n");
  registry.fail_writes = true;
  // RunCommand turns the exception into a message box; the direct call at the end of the test lets
  // the same kind of failure through as a RegistryError.
  shell::RunCommand(w.app, [&] { navigator::SetCacheVerification(w.app, w.app.settings, 2); });
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].text, "Failed to set data for 'Check Server'");
  EXPECT_FALSE(w.app.navigator.VerifyChanged);
  EXPECT_EQ(w.ReadFile(kPrefs), kLine + "0);\r\n");
  EXPECT_FALSE(w.Exists(kBackup));

  w.app.registry = nullptr;  // no registry installed fails the same way
  EXPECT_THROW(navigator::SetCacheVerification(w.app, w.app.settings, 2), win::RegistryError);
}

TEST_F(CacheVerificationTest, EmptyBookmarkFileMeansTheCurrentDirectory) {
  w.app.settings.BookmarkFile = "";
  w.WriteFile("C:\\CUR\\prefs.js", "x\r\n");
  // Entered after the file is written, so the folder is there. The relative name "prefs.js" then
  // leads to C:\CUR.
  ASSERT_EQ(w.env.ChDir("C:\\CUR"), 0);
  navigator::SetCacheVerification(w.app, w.app.settings, 2);
  EXPECT_EQ(w.ReadFile("C:\\CUR\\prefs.js"), "x\r\n" + kLine + "2);\r\n");
  EXPECT_EQ(w.ReadFile("C:\\CUR\\prefs.js0"), "x\r\n");
}

TEST_F(CacheVerificationTest, FailedRenameLeavesPrefsAsItWas) {
  w.WriteFile(kPrefs, kLine + "0);\r\n");
  // A file inside makes prefs.js0 a folder that is not empty, so prefs.js can neither replace it
  // nor be renamed to it.
  w.WriteFile(std::string(kBackup) + "\\keep", "a folder that cannot be deleted");
  navigator::SetCacheVerification(w.app, w.app.settings, 2);
  EXPECT_EQ(w.ReadFile(kPrefs), kLine + "0);\r\n");
  EXPECT_EQ(w.Names("C:\\NETSCAPE\\USERS\\DEFAULT"),
            (std::set<std::string>{"prefs.js", "prefs.js0"}));  // no temporary left
  // The registry value was already set when the rename failed, so the change is still recorded.
  // Unlike a failed write, a failed rename shows no box.
  EXPECT_TRUE(w.app.navigator.VerifyChanged);
  EXPECT_TRUE(w.ui.boxes.empty());
}

TEST_F(CacheVerificationTest, AReadOnlyProfileFolderLeavesPrefsAsItWas) {
  // A profile on a disk image mounted read-only: prefs.js cannot be renamed
  // there, so it is left as it is and nothing is reported, both when the
  // setting is switched off and when it is put back at the end.
  const std::string original = kLine + "0);\r\n";
  w.WriteFile(kPrefs, original);
  const std::filesystem::path folder = w.Host(kPrefs).parent_path();
  // Made after prefs.js is written, since the file could not be put there later.
  testing_support::ReadOnlyFolder read_only(folder);
  if (!read_only.Made()) GTEST_SKIP() << "cannot make a read-only folder here";
  for (int mode : {2, 1}) {
    shell::RunCommand(w.app, [&] { navigator::SetCacheVerification(w.app, w.app.settings, mode); });
    // The streamed text is evaluated only when the check fails, which is when there is a box 0 to
    // read.
    EXPECT_TRUE(w.ui.boxes.empty()) << mode << ": " << w.ui.boxes[0].text;
    EXPECT_EQ(registry.ReadDword(navigator::kNavigatorMainKey, "Check Server"),
              static_cast<uint32_t>(mode));
    EXPECT_TRUE(w.app.navigator.VerifyChanged);
    EXPECT_EQ(w.ReadFile(kPrefs), original);
    // One name only: no backup was made and no temporary file stayed behind.
    EXPECT_EQ(FolderNames(folder), std::set<std::string>{"prefs.js"});
  }
}

TEST_F(CacheVerificationTest, AFolderInAnotherSpellingDoesNotStopTheRewrite) {
  const std::string original = "// prefs\r\n" + kLine + "0);\r\n";
  w.WriteFile(kPrefs, original);
  // A folder whose name differs only in case: the new content replaces the
  // file where it lies, so the case-blind lookup never meets the folder.
  const std::filesystem::path folder = w.Host(kPrefs).parent_path();
  // Added only after prefs.js is written and its host folder looked up, so neither step can meet
  // the second spelling.
  std::filesystem::create_directories(folder / "PREFS.JS");
  navigator::SetCacheVerification(w.app, w.app.settings, 2);
  EXPECT_TRUE(w.ui.boxes.empty());
  // Read by host path, because a case-blind lookup of kPrefs could pick either of the two entries.
  std::ifstream in(folder / "prefs.js", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "// prefs\r\n" + kLine + "2);\r\n");
  std::ifstream backup(folder / "prefs.js0", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(backup), std::istreambuf_iterator<char>()),
            original);
  EXPECT_TRUE(std::filesystem::is_directory(folder / "PREFS.JS"));
}

TEST_F(CacheVerificationTest, WriteFailureMidwayLeavesTheOldOneUnderItsOwnName) {
  std::string original;
  while (original.size() < 64 * 1024) original += "user_pref(\"a.b\", \"cdefghijklmnop\");\r\n";
  // More than 64 KB in all against a limit of 16 KB, so the new file cannot be written whole.
  original += kLine + "0);\r\n";
  // As Navigator spells it, and in capitals: no partial file and no
  // temporary stays beside the untouched original.
  for (const char* name : {"prefs.js", "PREFS.JS"}) {
    TestWorld fresh;
    win::MemoryRegistry reg;
    fresh.app.registry = &reg;
    fresh.app.settings.BookmarkFile = kBookmarks;
    const std::string dir = "C:\\NETSCAPE\\USERS\\DEFAULT\\";
    fresh.WriteFile(dir + name, original);
    fresh.WriteFile(dir + "BOOKMARK.HTM", "b");
    const std::filesystem::path folder = fresh.Host(dir + "BOOKMARK.HTM").parent_path();

    {
      // A file size limit makes the writes of the new prefs.js fail part way.
      testing_support::ScopedLimit full_disk(RLIMIT_FSIZE, 16 * 1024);
      // The limit covers the whole process and ends with this block, before the checks run.
      shell::RunCommand(fresh.app,
                        [&] { navigator::SetCacheVerification(fresh.app, fresh.app.settings, 2); });
    }

    ASSERT_EQ(fresh.ui.boxes.size(), 1u) << name;
    EXPECT_EQ(fresh.ui.boxes[0].text.rfind("I/O error ", 0), 0u) << fresh.ui.boxes[0].text;
    // The set names the file in the spelling it started with and has no prefs.js0, so after a
    // failed write the original is back under its own name, not left as the backup.
    EXPECT_EQ(FolderNames(folder), (std::set<std::string>{name, "BOOKMARK.HTM"})) << name;
    std::ifstream in(folder / name, std::ios::binary);
    // Compared with == inside EXPECT_TRUE, so a failure does not print two texts of 64 KB.
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) ==
                original)
        << name;
  }
}

TEST_F(CacheVerificationTest, SpecialFilesAndAMissingPrefsAreLeftAlone) {
  // A prefs.js that is a FIFO would hold the open for ever; one that is
  // missing (a run died between two renames) must not cost the backup.
  alarm(60);  // a hang ends the test instead of the run
  const std::filesystem::path folder = w.Host("C:\\NETSCAPE\\USERS\\DEFAULT\\");
  std::filesystem::create_directories(folder);
  ASSERT_EQ(::mkfifo((folder / "prefs.js").c_str(), 0600), 0);
  w.WriteFile(kBackup, "the only good copy");
  navigator::SetCacheVerification(w.app, w.app.settings, 2);
  EXPECT_EQ(std::filesystem::status(folder / "prefs.js").type(), std::filesystem::file_type::fifo);
  std::filesystem::remove(folder / "prefs.js");
  // With no prefs.js to back up, the existing prefs.js0 must stay. Deleting it before looking for
  // prefs.js would lose the only copy.
  navigator::SetCacheVerification(w.app, w.app.settings, 1);
  EXPECT_EQ(w.ReadFile(kBackup), "the only good copy");
  EXPECT_EQ(w.Names("C:\\NETSCAPE\\USERS\\DEFAULT"), std::set<std::string>{"prefs.js0"});
  EXPECT_TRUE(w.ui.boxes.empty());
  // Cancels the alarm; otherwise its signal would end the process during a later test.
  alarm(0);
}

TEST_F(CacheVerificationTest, ARunKilledAtAnyMomentLeavesAWholePrefs) {
  // Round after round, a child process rewrites a large prefs.js and is
  // killed part way: prefs.js is always the old or the new file whole, and
  // when it is the new one prefs.js0 holds the old.
  std::string body;
  // The text stands before and after the preference line, about 8 MB in all, which gives the kill
  // time to land in the middle of the work.
  while (body.size() < 4u * 1024 * 1024) {
    body += "user_pref(\"a.b\", \"" + std::string(60, 'v') + "\");\n";
  }
  const std::string before = body + kLine + "0);\n" + body;
  const std::string after = body + kLine + "2);\n" + body;
  const std::string dir = "C:\\NETSCAPE\\USERS\\DEFAULT";
  int broken = 0, lost_backup = 0;
  // The wait grows by 1.5 ms a round, from none to 58.5 ms in round 39, so the kills are spread
  // over the rewrite. A child that finishes earlier just leaves the new file.
  for (int round = 0; round < 40; ++round) {
    // Empties the folder each round. The old content is the same in all rounds, so a prefs.js0
    // left from the last one would hide a lost backup.
    for (const std::string& name : w.Names(dir)) std::filesystem::remove(w.Host(dir) / name);
    w.WriteFile(kPrefs, before);
    // The child works on its own copy of the world's memory but on the same files. It leaves
    // through _exit, which skips the destructors and exit handlers that belong to the parent.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      navigator::SetCacheVerification(w.app, w.app.settings, 2);
      ::_exit(0);
    }
    ::usleep(static_cast<useconds_t>(round * 1500));  // a later moment each round
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::string now = w.ReadFile(kPrefs);
    // Content that is neither the old nor the new counts as broken, for example a file cut short.
    if (now != before && now != after) ++broken;
    if (now == after && w.ReadFile(kBackup) != before) ++lost_backup;
  }
  EXPECT_EQ(broken, 0);
  EXPECT_EQ(lost_backup, 0);
}

TEST_F(CacheVerificationTest, LargePrefsFile) {
  std::string body;
  const std::string filler = "user_pref(\"some.pref\", \"" + std::string(100, 'v') + "\");\r\n";
  while (body.size() < 5u * 1024 * 1024) body += filler;
  std::string before = body + kLine + "0);\r\n" + body;
  std::string after = body + kLine + "2);\r\n" + body;
  w.WriteFile(kPrefs, before);
  navigator::SetCacheVerification(w.app, w.app.settings, 2);
  // EXPECT_TRUE keeps a failure from printing more than 10 MB of text.
  EXPECT_TRUE(w.ReadFile(kPrefs) == after);
  EXPECT_TRUE(w.ReadFile(kBackup) == before);

  // One line of 10 MB without any line end.
  std::string one_line = std::string(10u * 1024 * 1024, 'x') + kLine + "0)";
  // The preference stands at the end of the single line, and mode 1 removes the whole line that
  // holds it. The 10 MB in front go too, which leaves an empty file and the full text in the
  // backup.
  w.WriteFile(kPrefs, one_line);
  navigator::SetCacheVerification(w.app, w.app.settings, 1);
  EXPECT_EQ(w.ReadFile(kPrefs), "");
  EXPECT_TRUE(w.ReadFile(kBackup) == one_line);
}

}  // namespace
