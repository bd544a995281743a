// SetCacheVerification: the registry value, prefs.js rewritten beside the
// bookmark file with prefs.js0 as the backup, and what happens when a step
// fails.
#include "navigator/cache_verification.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <fstream>
#include <iterator>
#include <set>

#include "shell/messages.h"
#include "support/test_world.h"
#include "win/errors.h"
#include "win/host_services.h"
#include "win/registry.h"

namespace {

using testing_support::TestWorld;

constexpr const char* kBookmarks = "C:\\NETSCAPE\\USERS\\DEFAULT\\BOOKMARK.HTM";
constexpr const char* kPrefs = "C:\\NETSCAPE\\USERS\\DEFAULT\\prefs.js";
constexpr const char* kBackup = "C:\\NETSCAPE\\USERS\\DEFAULT\\prefs.js0";
const std::string kLine = "user_pref(\"browser.cache.check_doc_frequency\", ";

class CacheVerificationTest : public ::testing::Test {
 protected:
  CacheVerificationTest() {
    w.app.registry = &registry;
    w.app.settings.BookmarkFile = kBookmarks;
  }
  TestWorld w;
  win::MemoryRegistry registry;
};

TEST_F(CacheVerificationTest, PrefsPathIsBesideTheBookmarkFile) {
  EXPECT_EQ(navigator::PrefsPath(kBookmarks), kPrefs);
  EXPECT_EQ(navigator::PrefsPath("bookmark.htm"), "prefs.js");
  EXPECT_EQ(navigator::PrefsPath(""), "prefs.js");
}

TEST_F(CacheVerificationTest, RewritesThePreferenceLineByteForByte) {
  const std::string head = "// Netscape User Preferences\r\n\r\n";
  const std::string tail = "user_pref(\"browser.startup.homepage\", \"x)y\");\r\n";
  struct Case {
    const char* name;
    int mode;
    std::string before;
    std::string after;
  };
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
      {"no line ends", 2, kLine + "0);", kLine + "2);\r\n"},
      {"CR, LF and CR LF each end a line", 2, "a\rb\nc\r\n", "a\r\nb\r\nc\r\n" + kLine + "2);\r\n"},
      {"NUL bytes are kept", 2, std::string("a\0b\r\n", 5) + kLine + "0);\r\n",
       std::string("a\0b\r\n", 5) + kLine + "2);\r\n"},
      {"Ctrl-Z ends the text", 2, head + "\x1a" + kLine + "0);\r\n", head + kLine + "2);\r\n"},
      {"empty file gives one empty line", 1, "", "\r\n"},
  };
  for (const auto& c : cases) {
    TestWorld fresh;
    win::MemoryRegistry reg;
    fresh.app.registry = &reg;
    fresh.app.settings.BookmarkFile = kBookmarks;
    fresh.WriteFile(kPrefs, c.before);
    navigator::SetCacheVerification(fresh.app, c.mode);
    EXPECT_EQ(fresh.ReadFile(kPrefs), c.after) << c.name;
    EXPECT_EQ(fresh.ReadFile(kBackup), c.before) << c.name;
    EXPECT_EQ(reg.ReadDword(navigator::kNavigatorMainKey, "Check Server"),
              static_cast<uint32_t>(c.mode))
        << c.name;
    EXPECT_TRUE(fresh.app.settings.VerifyChanged) << c.name;
  }
}

TEST_F(CacheVerificationTest, TwiceInARowKeepsTheFirstResultAsBackup) {
  const std::string original = kLine + "0);\r\nother\r\n";
  w.WriteFile(kPrefs, original);
  w.WriteFile(kBackup, "an older backup");
  navigator::SetCacheVerification(w.app, 2);
  EXPECT_EQ(w.ReadFile(kBackup), original);
  navigator::SetCacheVerification(w.app, 1);
  EXPECT_EQ(w.ReadFile(kBackup), kLine + "2);\r\nother\r\n");
  EXPECT_EQ(w.ReadFile(kPrefs), "other\r\n");
}

TEST_F(CacheVerificationTest, RegistryValueLandsInUserReg) {
  auto services = win::MakeHostServices(w.env);
  w.app.UseServices(*services);
  navigator::SetCacheVerification(w.app, 2);
  std::ifstream in(w.prefix() / "user.reg", std::ios::binary);
  std::string reg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t key = reg.find("\n[Software\\\\Netscape\\\\Netscape Navigator\\\\Main] ");
  ASSERT_NE(key, std::string::npos) << reg;
  EXPECT_NE(reg.find("\"Check Server\"=dword:00000002\n", key), std::string::npos) << reg;
  navigator::SetCacheVerification(w.app, 1);
  EXPECT_EQ(services->registry->ReadDword(navigator::kNavigatorMainKey, "Check Server"), 1u);
  EXPECT_FALSE(w.Exists(kPrefs));  // no prefs.js: only the registry is written
  EXPECT_TRUE(w.app.settings.VerifyChanged);
}

TEST_F(CacheVerificationTest, RegistryFailureStopsBeforeAnythingElse) {
  w.WriteFile(kPrefs, kLine + "0);\r\n");
  registry.fail_writes = true;
  shell::RunCommand(w.app, [&] { navigator::SetCacheVerification(w.app, 2); });
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].text, "Failed to set data for 'Check Server'");
  EXPECT_FALSE(w.app.settings.VerifyChanged);
  EXPECT_EQ(w.ReadFile(kPrefs), kLine + "0);\r\n");
  EXPECT_FALSE(w.Exists(kBackup));

  w.app.registry = nullptr;  // no registry installed fails the same way
  EXPECT_THROW(navigator::SetCacheVerification(w.app, 2), win::RegistryError);
}

TEST_F(CacheVerificationTest, EmptyBookmarkFileMeansTheCurrentDirectory) {
  w.app.settings.BookmarkFile = "";
  w.WriteFile("C:\\CUR\\prefs.js", "x\r\n");
  ASSERT_EQ(w.env.ChDir("C:\\CUR"), 0);
  navigator::SetCacheVerification(w.app, 2);
  EXPECT_EQ(w.ReadFile("C:\\CUR\\prefs.js"), "x\r\n" + kLine + "2);\r\n");
  EXPECT_EQ(w.ReadFile("C:\\CUR\\prefs.js0"), "x\r\n");
}

TEST_F(CacheVerificationTest, FailedRenameLeavesPrefsAsItWas) {
  w.WriteFile(kPrefs, kLine + "0);\r\n");
  w.WriteFile(std::string(kBackup) + "\\keep", "a folder that cannot be deleted");
  navigator::SetCacheVerification(w.app, 2);
  EXPECT_EQ(w.ReadFile(kPrefs), kLine + "0);\r\n");
  EXPECT_TRUE(w.app.settings.VerifyChanged);
  EXPECT_TRUE(w.ui.boxes.empty());
}

TEST_F(CacheVerificationTest, NewPrefsThatCannotBeCreatedPutsTheOldOneBack) {
  const std::string original = "// prefs\r\n" + kLine + "0);\r\n";
  w.WriteFile(kPrefs, original);
  // A folder whose name differs only in case: once prefs.js is renamed, the
  // case-blind lookup of the new prefs.js finds the folder, and creating the
  // file fails.
  std::filesystem::create_directories(w.Host(kPrefs).parent_path() / "PREFS.JS");
  shell::RunCommand(w.app, [&] { navigator::SetCacheVerification(w.app, 2); });
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].text.rfind("I/O error ", 0), 0u) << w.ui.boxes[0].text;
  std::ifstream in(w.Host(kPrefs).parent_path() / "prefs.js", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            original);
  EXPECT_FALSE(std::filesystem::exists(w.Host(kPrefs).parent_path() / "prefs.js0"));
}

// Files of the user's profile folder, by host name.
std::set<std::string> FolderNames(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    names.insert(e.path().filename().string());
  }
  return names;
}

TEST_F(CacheVerificationTest, WriteFailureMidwayPutsTheOldOneBackUnderItsOwnName) {
  std::string original;
  while (original.size() < 64 * 1024) original += "user_pref(\"a.b\", \"cdefghijklmnop\");\r\n";
  original += kLine + "0);\r\n";
  // As Navigator spells it, and in capitals: the new file is created as
  // "prefs.js", so a partial one must not stay beside the restored original.
  for (const char* name : {"prefs.js", "PREFS.JS"}) {
    TestWorld fresh;
    win::MemoryRegistry reg;
    fresh.app.registry = &reg;
    fresh.app.settings.BookmarkFile = kBookmarks;
    const std::string dir = "C:\\NETSCAPE\\USERS\\DEFAULT\\";
    fresh.WriteFile(dir + name, original);
    fresh.WriteFile(dir + "BOOKMARK.HTM", "b");
    const std::filesystem::path folder = fresh.Host(dir + "BOOKMARK.HTM").parent_path();

    // A file size limit makes the writes of the new prefs.js fail part way.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 16 * 1024;
    auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    shell::RunCommand(fresh.app, [&] { navigator::SetCacheVerification(fresh.app, 2); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, old_handler);

    ASSERT_EQ(fresh.ui.boxes.size(), 1u) << name;
    EXPECT_EQ(fresh.ui.boxes[0].text.rfind("I/O error ", 0), 0u) << fresh.ui.boxes[0].text;
    EXPECT_EQ(FolderNames(folder), (std::set<std::string>{name, "BOOKMARK.HTM"})) << name;
    std::ifstream in(folder / name, std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) ==
                original)
        << name;
  }
}

TEST_F(CacheVerificationTest, LargePrefsFile) {
  std::string body;
  const std::string filler = "user_pref(\"some.pref\", \"" + std::string(100, 'v') + "\");\r\n";
  while (body.size() < 5u * 1024 * 1024) body += filler;
  std::string before = body + kLine + "0);\r\n" + body;
  std::string after = body + kLine + "2);\r\n" + body;
  w.WriteFile(kPrefs, before);
  navigator::SetCacheVerification(w.app, 2);
  EXPECT_TRUE(w.ReadFile(kPrefs) == after);
  EXPECT_TRUE(w.ReadFile(kBackup) == before);

  // One line of 10 MB without any line end.
  std::string one_line = std::string(10u * 1024 * 1024, 'x') + kLine + "0)";
  w.WriteFile(kPrefs, one_line);
  navigator::SetCacheVerification(w.app, 1);
  EXPECT_EQ(w.ReadFile(kPrefs), "");
  EXPECT_TRUE(w.ReadFile(kBackup) == one_line);
}

}  // namespace
