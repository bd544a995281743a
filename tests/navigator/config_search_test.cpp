// The disk search for Navigator's files, on drives made as folders of a
// temporary prefix: which drives are searched and in what order, the
// questions and their answers, the end messages and what is saved, and the
// folder trees it must get through (links, hidden folders, long and odd
// names, unreadable folders).
#include "navigator/config_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "search_world.h"
#include "shell/settings.h"
#include "win/files/files.h"
#include "win/paths/env.h"

namespace fs = std::filesystem;

namespace {

using search_test::SearchWorld;
using shell::IdCancel;
using shell::IdNo;
using shell::IdYes;

constexpr const char* kConfig = "C:\\SURFKEEP\\Surfkeep.CFG";
constexpr const char* kFailed =
    "Configuration failed!\r\n\r\nNavigator paths not found or answered \"No\" when found.";

// The drive lines the progress window showed, in order.
std::vector<std::string> SearchedDrives(const SearchWorld& w) {
  std::vector<std::string> drives;
  for (const std::string& p : w.ui.progress) {
    const std::string prefix = "paint|Searching disk ";
    if (p.rfind(prefix, 0) == 0) {
      std::string root = p.substr(prefix.size(), 3);
      if (drives.empty() || drives.back() != root) drives.push_back(root);
    }
  }
  return drives;
}

void Search(SearchWorld& w) {
  w.app.wait.Show();
  navigator::SearchNavigatorFiles(w.app, w.app.settings);
  w.app.wait.Close();
}

// A Navigator installation below a folder of a drive.
void Navigator(SearchWorld& w, const std::string& base, bool bookmark = true) {
  w.Touch(base + "PROGRAM\\NETSCAPE.EXE");
  w.Touch(base + "USERS\\ME\\CACHE\\FAT.DB");
  if (bookmark) w.Touch(base + "USERS\\ME\\bookmark.htm");
}

TEST(ConfigSearchTest, SearchesCThenFixedDrivesOnlyAndSavesWhatWasAccepted) {
  SearchWorld w;
  w.AddDrive('d', "cdrom");
  w.AddDrive('e', "floppy");
  w.AddDrive('f', "network");
  w.AddDrive('g');  // no type recorded: a fixed disk
  w.BreakDrive('h');
  for (char d : {'D', 'E', 'F'}) w.Touch(std::string(1, d) + ":\\fat.db");
  w.MakeDir("C:\\TOOLS\\BIN");
  Navigator(w, "G:\\NETSCAPE\\");
  w.ui.answers = {IdYes, IdYes, IdYes};
  Search(w);

  EXPECT_EQ(SearchedDrives(w), (std::vector<std::string>{"C:\\", "G:\\"}));
  // The second detail line shows the folder being searched.
  EXPECT_NE(std::find(w.ui.progress.begin(), w.ui.progress.end(), "paint|Searching disk G:\\|G:\\"),
            w.ui.progress.end());
  const std::vector<std::string> asked{"G:\\NETSCAPE\\PROGRAM\\NETSCAPE.EXE",
                                       "G:\\NETSCAPE\\USERS\\ME\\bookmark.htm",
                                       "G:\\NETSCAPE\\USERS\\ME\\CACHE\\FAT.DB"};
  EXPECT_EQ(w.AskedPaths(), asked);
  ASSERT_EQ(w.ui.boxes.size(), 4u);
  // While a question is open, the window shows the folder the file lies in.
  for (size_t k = 0; k < asked.size(); ++k) {
    const size_t seen = w.ui.boxes[k].progress_events;
    ASSERT_GT(seen, 0u);
    EXPECT_EQ(w.ui.progress[seen - 1],
              "paint|Searching disk G:\\|" + asked[k].substr(0, asked[k].rfind('\\') + 1));
  }
  EXPECT_EQ(w.ui.boxes[0].text, asked[0] + "\r\n\r\nAnswer Yes if you want to use this NAVIGATOR.");
  EXPECT_EQ(w.ui.boxes[0].buttons, shell::Buttons::YesNoCancel);
  EXPECT_EQ(w.ui.boxes[1].text,
            asked[1] + "\r\n\r\nAnswer Yes if you want to use this BOOKMARK file.");
  EXPECT_EQ(w.ui.boxes[2].text,
            asked[2] + "\r\n\r\nAnswer Yes if you want to use this CACHE directory.");
  EXPECT_EQ(w.ui.boxes[3].caption, "Surfkeep Information");
  EXPECT_EQ(w.ui.boxes[3].text, "Configuration saved to disk !");
  // The file as the file system spells it, not as it was searched for.
  EXPECT_EQ(w.app.settings.FatPath, asked[2]);
  EXPECT_EQ(w.ReadFile(kConfig), "VER=5.00\r\nFAT=" + asked[2] + "\r\nRUN=" + asked[0] +
                                     "\r\nBMF=" + asked[1] +
                                     "\r\nWCP=C:\\SURFKEEP\\\r\nOPT=hfgtasnb\r\n");
  // The search stopped once all three were set: drive H was never reached.
  EXPECT_EQ(
      std::count_if(w.ui.boxes.begin(), w.ui.boxes.end(),
                    [](const auto& b) { return b.text.find("not ready") != std::string::npos; }),
      0);
  EXPECT_EQ(w.env.CurrentDir(), "C:\\SURFKEEP");
}

// A Communicator 4.x installation as that browser lays it out: the program
// under Communicator\Program, the profile under Users\NAME with its cache
// folder, bookmark file and prefs.js. A prefs.js that names another cache
// folder (browser.cache.directory) has that folder's fat.db offered too.
TEST(ConfigSearchTest, ACommunicatorProfileAndTheCacheFolderItsPrefsName) {
  for (bool elsewhere : {false, true}) {
    SCOPED_TRACE(elsewhere ? "cache folder named in prefs.js" : "the profile's own cache");
    SearchWorld w;
    w.AddDrive('d');
    const std::string base = "C:\\Program Files\\Netscape\\";
    w.Touch(base + "Communicator\\Program\\netscape.exe");
    const std::string profile = base + "Users\\anna\\";
    w.Touch(profile + "bookmark.htm");
    w.Touch(profile + "cache\\fat.db");
    std::string prefs =
        "// Netscape User Preferences\r\nuser_pref(\"browser.cache.disk_cache_size\", 7680);\r\n";
    if (elsewhere) {
      prefs += "user_pref(\"browser.cache.directory\", \"D:\\\\NetCache\");\r\n";
      w.Touch("D:\\NetCache\\fat.db");
    }
    w.WriteFile(profile + "prefs.js", prefs);
    w.ui.answers = {IdYes, IdYes, IdYes};
    Search(w);
    const std::vector<std::string> asked = w.AskedPaths();
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(w.app.settings.NavigatorExe, base + "Communicator\\Program\\netscape.exe");
    EXPECT_EQ(w.app.settings.BookmarkFile, profile + "bookmark.htm");
    // The folder prefs.js names is offered from the profile's folder, before
    // the search goes down into the profile's own cache folder.
    EXPECT_EQ(w.app.settings.FatPath,
              elsewhere ? "D:\\NetCache\\fat.db" : profile + "cache\\fat.db");
    if (elsewhere) {
      const auto box = std::find_if(w.ui.boxes.begin(), w.ui.boxes.end(), [](const auto& b) {
        return b.text.starts_with("D:\\NetCache\\");
      });
      ASSERT_NE(box, w.ui.boxes.end());
      EXPECT_EQ(box->text,
                "D:\\NetCache\\fat.db\r\n\r\nAnswer Yes if you want to use this CACHE directory.");
    }
    EXPECT_EQ(w.ui.boxes.back().text, "Configuration saved to disk !");
  }
}

TEST(ConfigSearchTest, TheCacheFolderOfPrefsJs) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"user_pref(\"browser.cache.directory\", \"C:\\\\Netscape\\\\Cache\");",
       "C:\\Netscape\\Cache\\"},
      {"user_pref(\"browser.cache.directory\",\"d:\\\\cache\\\\\");", "d:\\cache\\"},
      {"user_pref(\"browser.cache.directory\", \"cache\");", ""},
      {"user_pref(\"browser.cache.directory\", \"C:\\\\unended);", ""},
      {"user_pref(\"browser.cache.disk_cache_size\", 7680);", ""},
      {"", ""},
  };
  for (const auto& [text, dir] : cases)
    EXPECT_EQ(navigator::PrefsCacheDirectory(text), dir) << text;
}

TEST(ConfigSearchTest, MissingDrivesAreReportedAndMissingCIsTriedAnyway) {
  SearchWorld w;
  w.AddDrive('d');
  w.BreakDrive('e');  // a link to nothing: no drive at all, not tried
  Navigator(w, "D:\\NS\\");
  // C: goes away after the program folder was made there.
  fs::remove(w.prefix() / "dosdevices" / "c:");
  w.ui.answers = {IdNo, IdNo, IdNo};
  Search(w);
  ASSERT_GE(w.ui.boxes.size(), 2u);
  EXPECT_EQ(w.ui.boxes[0].text, "Drive/path not ready: C:\\");
  EXPECT_EQ(w.ui.boxes[0].caption, "Surfkeep Information");
  EXPECT_EQ(w.AskedPaths().size(), 3u);
  EXPECT_EQ(SearchedDrives(w), (std::vector<std::string>{"C:\\", "D:\\"}));
  EXPECT_EQ(w.ui.boxes.back().text, kFailed);
}

TEST(ConfigSearchTest, NoGoesOnToTheNextMatchAndYesEndsTheLookForThatName) {
  SearchWorld w;
  w.Touch("C:\\A\\CACHE\\fat.db");
  w.Touch("C:\\B\\Fat.Db");
  w.Touch("C:\\C\\FAT.DB");
  w.Touch("C:\\D\\netscape.exe");
  w.ui.answers = {IdNo, IdYes, IdYes};
  Search(w);
  EXPECT_EQ(w.AskedPaths(), (std::vector<std::string>{"C:\\A\\CACHE\\fat.db", "C:\\B\\Fat.Db",
                                                      "C:\\D\\netscape.exe"}));
  EXPECT_EQ(w.app.settings.FatPath, "C:\\B\\Fat.Db");
  EXPECT_EQ(w.app.settings.BookmarkFile, "");
  // Without a bookmark file the configuration is still saved.
  EXPECT_EQ(w.ui.boxes.back().text, "Configuration saved to disk !");
  EXPECT_NE(w.ReadFile(kConfig).find("BMF=\r\n"), std::string::npos);
}

TEST(ConfigSearchTest, FailureBringsBackTheSavedPathsOrKeepsWhatWasFound) {
  struct Case {
    bool settings_file;
    const char* fat_after;  // what FatPath holds once the search has ended
  };
  for (const Case c :
       {Case{true, "C:\\OLD\\CACHE\\FAT.DB"}, Case{false, "C:\\NS\\CACHE\\FAT.DB"}}) {
    SCOPED_TRACE(c.settings_file);
    SearchWorld w;
    if (c.settings_file) {
      w.WriteFile(kConfig,
                  "VER=5.00\r\nFAT=C:\\OLD\\CACHE\\FAT.DB\r\nRUN=C:\\OLD\\NETSCAPE.EXE\r\nBMF=\r\n"
                  "WCP=C:\\SURFKEEP\\\r\nOPT=hfgtasnb\r\n");
    }
    const std::string before = w.ReadFile(kConfig);
    w.Touch("C:\\NS\\CACHE\\FAT.DB");
    w.Touch("C:\\NS\\NETSCAPE.EXE");
    w.ui.answers = {IdNo, IdYes};  // the program (asked first) is refused
    Search(w);
    EXPECT_EQ(w.ui.boxes.back().caption, "Surfkeep Error");
    EXPECT_EQ(w.ui.boxes.back().text, kFailed);
    EXPECT_EQ(w.ReadFile(kConfig), before);
    EXPECT_EQ(w.app.settings.FatPath, c.fat_after);
  }
}

TEST(ConfigSearchTest, CancelEndsTheProgramAndLeavesTheSettingsFileAlone) {
  SearchWorld w;
  w.WriteFile(kConfig, "VER=5.00\r\nFAT=X\r\nRUN=Y\r\n");
  w.Touch("C:\\NS\\CACHE\\FAT.DB");
  w.ui.answers = {IdCancel};
  try {
    Search(w);
    ADD_FAILURE() << "the program went on";
  } catch (const shell::ProgramEnded& e) {
    EXPECT_EQ(e.code, 1);
  }
  EXPECT_EQ(w.ui.boxes.back().caption, "Surfkeep ERROR");
  EXPECT_EQ(w.ui.boxes.back().text, "Configuration aborted !");
  EXPECT_EQ(w.ReadFile(kConfig), "VER=5.00\r\nFAT=X\r\nRUN=Y\r\n");
}

TEST(ConfigSearchTest, DriveZIsNeverSearched) {
  SearchWorld w;
  testing_support::TempDir outside;
  w.Touch("C:\\USERS\\ME\\bookmark.htm");
  std::ofstream(outside.path() / "NETSCAPE.EXE");
  std::ofstream(outside.path() / "FAT.DB");
  // Z: holds the other two and is recorded as a fixed disk: still not searched.
  w.AddDrive('z', "hd");
  fs::remove(w.prefix() / "dosdevices" / "z:");
  fs::create_directory_symlink(outside.path(), w.prefix() / "dosdevices" / "z:");
  w.ui.answers = {IdYes};
  Search(w);
  EXPECT_EQ(w.AskedPaths(), std::vector<std::string>{"C:\\USERS\\ME\\bookmark.htm"});
  EXPECT_EQ(SearchedDrives(w), std::vector<std::string>{"C:\\"});
  EXPECT_EQ(w.ui.boxes.back().text, kFailed);
}

// A profile kept elsewhere and linked into drive C is searched through the
// link, by the path the program opens its files by; a second link to the
// same place is not walked again.
TEST(ConfigSearchTest, FoldersLinkedInFromOutsideTheDriveAreSearchedOnce) {
  SearchWorld w;
  testing_support::TempDir outside;
  fs::create_directories(outside.path() / "PROFILE" / "CACHE");
  std::ofstream(outside.path() / "PROFILE" / "CACHE" / "FAT.DB");
  std::ofstream(outside.path() / "PROFILE" / "bookmark.htm");
  w.Touch("C:\\PROGRAM\\NETSCAPE.EXE");
  w.MakeDir("C:\\USERS");
  fs::create_directory_symlink(outside.path() / "PROFILE", w.Host("C:\\USERS\\LINKED"));
  fs::create_directory_symlink(outside.path() / "PROFILE", w.Host("C:\\ZZ"));
  // No to the bookmark file: it is still looked for, and not asked about
  // again through C:\ZZ.
  w.ui.answers = {IdYes, IdNo, IdYes};
  Search(w);
  EXPECT_EQ(w.AskedPaths(), (std::vector<std::string>{"C:\\PROGRAM\\NETSCAPE.EXE",
                                                      "C:\\USERS\\LINKED\\bookmark.htm",
                                                      "C:\\USERS\\LINKED\\CACHE\\FAT.DB"}));
  EXPECT_EQ(w.ui.boxes.back().text, "Configuration saved to disk !");
  EXPECT_EQ(w.app.settings.FatPath, "C:\\USERS\\LINKED\\CACHE\\FAT.DB");
}

TEST(ConfigSearchTest, LinkLoopsEndAndLinksInsideTheDriveAreFollowedOnce) {
  SearchWorld w;
  w.MakeDir("C:\\A\\B");
  fs::create_directory_symlink("..", w.Host("C:\\A\\B\\UP"));
  fs::create_directory_symlink("../..", w.Host("C:\\A\\B\\ROOT"));
  fs::create_directory_symlink(".", w.Host("C:\\A\\SELF"));
  w.Touch("C:\\REAL\\NETSCAPE.EXE");
  // Reached first through the link (A sorts before REAL), and only once.
  fs::create_directory_symlink("../../REAL", w.Host("C:\\A\\B\\NAV"));
  w.ui.answers = {IdNo};
  Search(w);
  EXPECT_EQ(w.AskedPaths(), std::vector<std::string>{"C:\\A\\B\\NAV\\NETSCAPE.EXE"});
  EXPECT_EQ(w.ui.boxes.back().text, kFailed);
}

TEST(ConfigSearchTest, HiddenSystemAndDotFoldersAreSkippedAndLongNamesCut) {
  SearchWorld w;
  w.Touch("C:\\.netscape\\FAT.DB");
  w.Touch("C:\\HIDDEN\\FAT.DB");
  w.Touch("C:\\SYSTEM\\FAT.DB");
  const std::string name40(40, 'N'), name41(41, 'L');
  w.Touch("C:\\" + name41 + "\\FAT.DB");
  w.Touch("C:\\" + name40 + "\\NETSCAPE.EXE");
  w.Touch("C:\\VISIBLE\\SUB\\fat.db");
  // A hidden or system file is found all the same.
  w.Touch("C:\\VISIBLE\\bookmark.htm");
  ASSERT_EQ(win::SetFileAttributes(w.env, "C:\\HIDDEN", win::faDirectory | win::faHidden), 0);
  ASSERT_EQ(win::SetFileAttributes(w.env, "C:\\SYSTEM", win::faDirectory | win::faSysFile), 0);
  ASSERT_EQ(win::SetFileAttributes(w.env, "C:\\VISIBLE\\bookmark.htm", win::faHidden), 0);
  if ((win::GetFileAttributes(w.env, "C:\\HIDDEN") & win::faHidden) == 0) {
    GTEST_SKIP() << "the host keeps no DOS attributes here";
  }
  w.ui.answers = {IdYes, IdYes, IdYes};
  Search(w);
  EXPECT_EQ(w.AskedPaths(),
            (std::vector<std::string>{"C:\\" + name40 + "\\NETSCAPE.EXE",
                                      "C:\\VISIBLE\\bookmark.htm", "C:\\VISIBLE\\SUB\\fat.db"}));
}

TEST(ConfigSearchTest, NamesThatAreNotUtf8AreFoundAsTheyAre) {
  SearchWorld w;
  const std::string odd = "C:\\caf\xE9 \xFF\xFE\\";  // Latin-1 bytes, not UTF-8
  w.Touch(odd + "NETSCAPE.EXE");
  w.Touch("C:\\ZZ\\FAT.DB");
  w.ui.answers = {IdYes, IdYes};
  Search(w);
  EXPECT_EQ(w.AskedPaths(), (std::vector<std::string>{odd + "NETSCAPE.EXE", "C:\\ZZ\\FAT.DB"}));
  EXPECT_EQ(w.app.settings.NavigatorExe, odd + "NETSCAPE.EXE");
  EXPECT_NE(w.ReadFile(kConfig).find("RUN=" + odd + "NETSCAPE.EXE\r\n"), std::string::npos);
}

// The questions of a search run by a user who cannot read C:\LOCKED (a
// child process without privileges when the test runs with them), all
// answered No; the child's exit code says whether they were as expected.
TEST(ConfigSearchTest, UnreadableFoldersAreSkipped) {
  SearchWorld w;
  w.Touch("C:\\LOCKED\\INNER\\NETSCAPE.EXE");
  w.Touch("C:\\ZZ\\NETSCAPE.EXE");
  ::chmod(w.Host("C:\\LOCKED").c_str(), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0) {
      ::chmod(w.prefix().c_str(), 0755);
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    }
    w.ui.answers = {IdNo, IdNo};
    Search(w);
    const bool as_expected = w.AskedPaths() == std::vector<std::string>{"C:\\ZZ\\NETSCAPE.EXE"} &&
                             w.ui.boxes.back().text == kFailed;
    ::_exit(as_expected ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ConfigSearchTest, AChainOfNestedFoldersIsFollowedToItsEnd) {
  SearchWorld w;
  std::string folder = "C:\\";
  for (int i = 0; i < 1000; ++i) folder += "a\\";
  w.Touch(folder + "FAT.DB");
  w.Touch("C:\\b\\NETSCAPE.EXE");
  w.ui.answers = {IdYes, IdYes};
  Search(w);
  EXPECT_EQ(w.AskedPaths(), (std::vector<std::string>{folder + "FAT.DB", "C:\\b\\NETSCAPE.EXE"}));
  EXPECT_EQ(w.ui.boxes.back().text, "Configuration saved to disk !");
}

TEST(ConfigSearchTest, EachDrivesCurrentDirectoryIsPutBack) {
  SearchWorld w;
  w.AddDrive('d');
  w.MakeDir("D:\\WORK\\HERE");
  ASSERT_EQ(w.env.ChDir("D:\\WORK\\HERE"), 0);
  ASSERT_EQ(w.env.ChDir("C:\\SURFKEEP"), 0);
  Search(w);
  EXPECT_EQ(SearchedDrives(w), (std::vector<std::string>{"C:\\", "D:\\"}));
  EXPECT_EQ(w.env.CurrentDir('D'), "D:\\WORK\\HERE");
  EXPECT_EQ(w.env.CurrentDir(), "C:\\SURFKEEP");
}

TEST(ConfigSearchTest, QuestionFollowsTheFoundName) {
  struct Case {
    const char* name;
    const char* question;
  };
  const Case cases[] = {
      {"netscape.exe", "Answer Yes if you want to use this NAVIGATOR."},
      {"BOOKMARK.HTM", "Answer Yes if you want to use this BOOKMARK file."},
      {"Fat.Db", "Answer Yes if you want to use this CACHE directory."},
      {"a.db.exe", "Answer Yes if you want to use this NAVIGATOR."},
      {"readme.txt", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(navigator::FoundFileQuestion(c.name), c.question) << c.name;
}

}  // namespace
