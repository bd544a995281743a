// The installation: the path checks and their failures, the directory, the
// two passes over SETUP.MON, the copies with their questions and progress
// line, the install record, the group commands and the program offered.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>

#include "setup/d_main.h"
#include "setup_world.h"
#include "win/files/files.h"
#include "win/stores/ini_file.h"

namespace fs = std::filesystem;

namespace {

using testing_support::SetupWorld;

// SpaceNeed counts in kB: 500 stands for the 512,000 bytes that the progress line is measured
// against.
const char* kIni = "[main]\r\nApplicName=Viewer\r\nDef_Path=c:\\apps\\viewer\r\nSpaceNeed=500\r\n";

// The first character of a script line picks its treatment: + copies a file and gives it a group
// icon, - only copies, = copies into the Windows folder, ! deletes an old file, and > names the
// program offered at the end. Eight of the lines copy a file, which is the count the status line
// checks expect.
void ViewerDistribution(SetupWorld& w, const std::string& ini = kIni) {
  w.WriteDistribution(
      ini,
      {"; the viewer", "+ZED.EXE", "+alpha.exe ; second", "+SETUP.EXE", "-SETUP.INI", "-SETUP.MON",
       "-HELP\\INDEX.TXT", "\\.HELP", "!OLD.TXT", "=SHARED.DLL", "-\\ROOT.TXT", ">ZED.EXE"},
      {{"ZED.EXE", std::string(40000, 'z')},
       {"ALPHA.EXE", "alpha"},
       {"SETUP.EXE", "setup"},
       {"INDEX.TXT", "index"},
       {"SHARED.DLL", "shared"},
       {"ROOT.TXT", "root"}});
}

// The viewer installed into path (answering No to running it).
void InstallViewer(SetupWorld& w, const std::string& path) {
  // An ASSERT that fails in here leaves only this helper, not the test that called it, so the test
  // goes on and its own checks fail as well.
  ViewerDistribution(w);
  w.Start();
  w.ui.answers = {shell::IdNo};
  ASSERT_EQ(w.Install(path, "Viewer"), -1);
}

TEST(Install, FirstRunIntoANewDirectory) {
  SetupWorld w;
  ViewerDistribution(w);
  // The file dates of the distribution: 1999-05-04 10:20:30.
  for (const char* f : {"ZED.EXE", "ALPHA.EXE", "INDEX.TXT"}) {
    // An old, fixed date makes the FileAge checks below mean something. With files made a moment
    // ago, a copy stamped with the current time could match its source by chance.
    struct timespec t[2] = {{925813230, 0}, {925813230, 0}};
    ::utimensat(AT_FDCWD, w.Host(std::string("C:\\DIST\\") + f).c_str(), t, 0);
  }
  w.Start();
  w.ui.answers = {shell::IdNo};  // "Run ZED.EXE now ?"
  // The -1 says only that setup did not end with an exit code. Declining an existing directory
  // gives -1 too, so the closed dialog is checked separately.
  ASSERT_EQ(w.Install("c:\\apps\\viewer", "Viewer"), -1);
  EXPECT_TRUE(w.dialog->Closed());
  for (const char* f :
       {"ZED.EXE", "ALPHA.EXE", "SETUP.EXE", "SETUP.INI", "SETUP.MON", "HELP\\INDEX.TXT"}) {
    EXPECT_TRUE(w.Exists(std::string("C:\\APPS\\VIEWER\\") + f)) << f;
  }
  // A backslash right after the sign puts the file in the root of the target drive instead of
  // below the chosen directory.
  EXPECT_EQ(w.ReadFile("C:\\ROOT.TXT"), "root");
  EXPECT_EQ(w.ReadFile("C:\\WINDOWS\\SHARED.DLL"), "shared");
  EXPECT_EQ(win::FileAge(w.env, "C:\\APPS\\VIEWER\\HELP\\INDEX.TXT"),
            win::FileAge(w.env, "C:\\DIST\\INDEX.TXT"));
  EXPECT_EQ(win::FileAge(w.env, "C:\\APPS\\VIEWER\\ZED.EXE"),
            win::FileAge(w.env, "C:\\DIST\\ZED.EXE"));
  // The install record: what was typed, and the mode of the installed copy.
  EXPECT_EQ(w.ReadFile("C:\\APPS\\VIEWER\\SETUP.INI"),
            "[main]\r\nApplicName=Viewer\r\nDef_Path=c:\\apps\\viewer\r\nSpaceNeed=0\r\n"
            "Def_Group=Viewer\r\n");
  // A new directory: the group is made without asking; the items sorted.
  ASSERT_EQ(w.dde.executes.size(), 2u);
  // The script lists ZED.EXE before alpha.exe, so this order shows the sorting. Only the three +
  // files get items, the text after ";" is dropped from the name, and SETUP.EXE is titled
  // Uninstall because the installed copy removes the program.
  EXPECT_EQ(w.dde.executes[0].commands,
            "[CreateGroup(Viewer)][ShowGroup(Viewer,1)]"
            "[AddItem(C:\\APPS\\VIEWER\\ALPHA.EXE)]"
            "[AddItem(C:\\APPS\\VIEWER\\SETUP.EXE,Uninstall)]"
            "[AddItem(C:\\APPS\\VIEWER\\ZED.EXE)]");
  // Its acknowledgement came in the loop of the step-20 box, so the reload
  // went out after it.
  EXPECT_EQ(w.dde.executes[1].commands, "[ReloadGroup(Viewer)]");
  EXPECT_EQ(w.dde.memory().Count(), 1u);  // the reload's block, still unacknowledged
  EXPECT_EQ(w.BoxTexts(), (std::vector<std::string>{"SETUP IS COMPLETE!", "Run ZED.EXE now ?"}));
  EXPECT_EQ(w.ui.boxes[0].caption, "Viewer");
  EXPECT_EQ(w.ui.boxes[0].icon, shell::Icon::Information);
  EXPECT_TRUE(w.starter.calls.empty());
  // ZED.EXE's 40,000 bytes are a little over 39 kB (39,936 bytes), and the small files do not add
  // enough to reach 40.
  EXPECT_EQ(w.dialog->ItemText(setup::IdStatusLine), "FILE COPY DONE (8 files, 39 kB)");
  // The progress line grows by bracket pairs: 40,000 of 512,000 bytes is 7 %.
  std::vector<std::string> progress = w.TextsOf(setup::IdProgressLine);
  // One text for each file copied. After the first, the small files hardly move the percentage, so
  // the checks ask only that the line never gets shorter.
  ASSERT_EQ(progress.size(), 8u);
  EXPECT_EQ(progress[0], "[][]");  // 7 % gives 7 * 4 / 6 = 4 characters
  for (size_t i = 1; i < progress.size(); ++i)
    EXPECT_GE(progress[i].size(), progress[i - 1].size());
  EXPECT_EQ(w.dde.terminated, std::vector<win::HWnd>{0x2000});
}

// Installs twice into the same directory to see which questions an existing installation raises,
// then a third time to see that a No to the first question ends the matter.
TEST(Install, SecondRunAsksAndOverwriteQuestionsFollowTheAnswers) {
  SetupWorld w;
  InstallViewer(w, "c:\\apps\\viewer");
  w.WriteFile("C:\\APPS\\VIEWER\\OLD.TXT", "deleted by the ! line");
  w.WriteFile("C:\\APPS\\VIEWER\\ALPHA.EXE", "changed");
  // Both files get content that differs from the distribution, so that a file kept after No can be
  // told from one overwritten after Cancel.
  w.WriteFile("C:\\APPS\\VIEWER\\ZED.EXE", "changed");

  SetupWorld& again = w;
  again.ui.boxes.clear();
  again.dde.executes.clear();
  // All the runs here share one app object, so the flag is put back by hand before the overwrite
  // questions are tested.
  again.app.OverwriteAll = false;
  again.Start();
  // Exists: Yes; group question: Yes; ZED.EXE: No (kept); ALPHA.EXE: Cancel
  // (overwritten, and all after it without asking); run: No.
  again.ui.answers = {shell::IdYes, shell::IdNo, shell::IdCancel, shell::IdYes, shell::IdNo};
  // The boxes come in the order directory, ZED.EXE, ALPHA.EXE, group, and meet the answers Yes,
  // No, Cancel, Yes. The group question waits until the copying is over.
  ASSERT_EQ(again.Install("c:\\apps\\viewer", "Viewer"), -1);
  std::vector<std::string> texts = again.BoxTexts();
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ(texts[0],
            "TARGET DIRECTORY EXISTS ALREADY : \r\n\r\nC:\\APPS\\VIEWER\r\n\r\nInstall over "
            "existing files (recomended) ? ");
  EXPECT_EQ(
      texts[1],
      "\r\nFile exists, overwrite Y-N (Cancel for all) ?\r\n\r\nC:\\APPS\\VIEWER\\ZED.EXE\r\n");
  // This is the last overwrite question: after its Cancel, SETUP.EXE and the other files already
  // there are replaced unasked, and the next box is about the group.
  EXPECT_EQ(texts[2],
            "\r\nFile exists, overwrite Y-N (Cancel for all) ?\r\n\r\nC:\\APPS\\VIEWER\\ALPHA.EXE"
            "\r\n");
  EXPECT_EQ(texts[3],
            "Program group: Viewer\r\n\r\nCreate/ Use this group and put icons in it ? \r\n\r\n"
            "(click No if you already installed in same group & directory)");
  EXPECT_EQ(w.ReadFile("C:\\APPS\\VIEWER\\ZED.EXE"), "changed");
  EXPECT_EQ(w.ReadFile("C:\\APPS\\VIEWER\\ALPHA.EXE"), "alpha");
  EXPECT_FALSE(w.Exists("C:\\APPS\\VIEWER\\OLD.TXT"));
  // The declined file still counts among the files handled.
  EXPECT_EQ(w.dialog->ItemText(setup::IdStatusLine), "FILE COPY DONE (8 files, 0 kB)");
  // Answer No to the existing directory: nothing more happens.
  SetupWorld& third = w;
  third.ui.boxes.clear();
  third.Start();
  third.ui.answers = {shell::IdNo};
  ASSERT_EQ(third.Install("c:\\apps\\viewer", "Viewer"), -1);
  // Only the directory question was shown, and the dialog stays open so that another path can be
  // typed.
  EXPECT_EQ(third.ui.boxes.size(), 1u);
  EXPECT_FALSE(third.dialog->Closed());
}

// One row of the failure table: what is typed or passed to setup, the text expected in the last
// box, and how setup ends.
struct FailureCase {
  const char* name;
  std::string argument;  // setup's command-line argument
  std::string path;
  std::string group;
  std::string box;
  int exit_code;  // -1: the window stays open
};

TEST(Install, FailureTable) {
  // Errors in the typed path or group leave the window open for another try, while errors in the
  // source or target folder end setup with 1. The group name becomes part of the DDE command text,
  // so its special characters are refused: X)][DeleteGroup(Main placed in [CreateGroup(...)] would
  // read as two commands.
  const FailureCase cases[] = {
      {"blank after the first character", "", "c:\\apps\\my viewer", "G",
       "Please do not use long directory name !", -1},
      {"leading blank", "", " c:\\apps", "G",
       "Full directory path must be specified !\r\n\r\nexample: C:\\PROG", -1},
      {"no drive", "", "apps\\viewer", "G",
       "Full directory path must be specified !\r\n\r\nexample: C:\\PROG", -1},
      {"drive only", "", "c:\\", "G",
       "Full directory path must be specified !\r\n\r\nexample: C:\\PROG", -1},
      {"group name with brackets", "", "c:\\apps", "X)][DeleteGroup(Main",
       "The group name must not hold any of the characters [ ] ( ) , \"\r\n\r\nX)][DeleteGroup("
       "Main",
       -1},
      {"group name with a quote", "", "c:\\apps", "a\"b",
       "The group name must not hold any of the characters [ ] ( ) , \"\r\n\r\na\"b", -1},
      {"source not a drive path", "dist", "c:\\apps", "G",
       "Full source path must be specified:\r\n\r\nDIST", 1},
      {"source missing", "C:\\NOPE\\", "c:\\apps", "G",
       "Source path does not exist:\r\n\r\nC:\\NOPE", 1},
      {"same paths", "C:\\DIST\\", "c:\\dist", "G", "Source and Target paths are the same", 1},
      {"same folder, other spelling", "", "c:\\dist\\.", "G",
       "Source and Target paths are the same", 1},
      {"same folder through ..", "", "c:\\apps\\..\\dist", "G",
       "Source and Target paths are the same", 1},
      {"missing drive", "", "q:\\apps", "G", "Target drive not in function", 1},
      {"no letter", "", "1:\\apps", "G", "Target drive not in function", 1},
      {"target under a file", "", "c:\\file.txt\\sub", "G",
       "Unable to create Target directory: \r\n\r\nC:\\FILE.TXT\\SUB", 1},
  };
  // Each row gets its own world, because a folder or box left by one row would change what the
  // next one meets.
  for (const FailureCase& c : cases) {
    SetupWorld w;
    ViewerDistribution(w);
    // Needed by the last row: a directory cannot be made below a plain file.
    w.WriteFile("C:\\FILE.TXT", "a file");
    w.app.Argument = c.argument;
    w.Start();
    EXPECT_EQ(w.Install(c.path, c.group), c.exit_code) << c.name;
    ASSERT_FALSE(w.ui.boxes.empty()) << c.name;
    EXPECT_EQ(w.ui.boxes.back().text, c.box) << c.name;
    // The two captions differ only in capitals: SETUP ERROR goes with exit code 1, SETUP Error
    // with a window that stays open.
    EXPECT_EQ(w.ui.boxes.back().caption, c.exit_code == 1 ? "SETUP ERROR" : "SETUP Error")
        << c.name;
    EXPECT_TRUE(w.dde.executes.empty()) << c.name;
    EXPECT_FALSE(w.Exists("C:\\APPS\\ZED.EXE")) << c.name;
    // The source folder is never touched.
    EXPECT_EQ(w.ReadFile("C:\\DIST\\ZED.EXE").size(), 40000u) << c.name;
  }
}

TEST(Install, SpaceAndScriptFailures) {
  {
    SetupWorld w;
    ViewerDistribution(w);
    // 600 kB covers the 500 kB of SpaceNeed but falls 28 kB short once the fixed reserve of 128 kB
    // is added.
    w.app.disk_free = [](char) { return int64_t{600} * 1024; };  // 500 + 128 kB needed
    w.Start();
    EXPECT_EQ(w.Install("c:\\apps\\viewer", "G"), 1);
    EXPECT_EQ(w.ui.boxes.back().text, "Not enough space on target drive");
    w.app.disk_free = [](char) { return int64_t{628} * 1024; };
    SetupWorld ok;
    ViewerDistribution(ok);
    // Exactly 500 + 128 = 628 kB must be enough, so a check that asked for more than the sum would
    // fail here.
    ok.app.disk_free = [](char) { return int64_t{628} * 1024; };
    ok.Start();
    EXPECT_EQ(ok.Install("c:\\apps\\viewer", ""), -1);
  }
  // Each case spoils one thing after the distribution is written: the script is gone, a listed
  // source file is gone, or a directory sits where a file has to be written.
  const std::pair<std::function<void(SetupWorld&)>, std::string> cases[] = {
      {[](SetupWorld& w) { fs::remove(w.Host("C:\\DIST\\SETUP.MON")); },
       "Unable to find list file!"},
      {[](SetupWorld& w) { fs::remove(w.Host("C:\\DIST\\ALPHA.EXE")); },
       "Unable to Read file: C:\\DIST\\ALPHA.EXE"},
      {[](SetupWorld& w) { fs::create_directories(w.Host("C:\\APPS\\VIEWER\\ZED.EXE")); },
       "Unable to Write file: C:\\APPS\\VIEWER\\ZED.EXE"},
  };
  for (const auto& [prepare, box] : cases) {
    SetupWorld w;
    ViewerDistribution(w);
    prepare(w);
    w.Start();
    // Only the third case uses these: its target directory exists already, and so does something
    // named ZED.EXE. The other two install into a new directory and fail before any question.
    w.ui.answers = {shell::IdYes, shell::IdYes};
    EXPECT_EQ(w.Install("c:\\apps\\viewer", "G"), 1) << box;
    EXPECT_EQ(w.ui.boxes.back().text, box);
    // The group commands are sent after the copying, so a failed copy leaves Program Manager
    // untouched.
    EXPECT_TRUE(w.dde.executes.empty());
  }
}

// Setup runs from the Windows folder itself, so the = line has the same file as source and target.
// Source and target directories differ, which means the early path check passes and the error
// comes from the check made for the single file.
TEST(Install, SharedFileFromTheWindowsFolderIsNotCopiedOntoItself) {
  SetupWorld w;
  w.WriteFile("C:\\WINDOWS\\SETUP.INI", kIni);
  w.WriteScript("C:\\WINDOWS\\SETUP.MON", {"-A.TXT", "=SHARED.DLL", "-B.TXT"});
  w.WriteFile("C:\\WINDOWS\\A.TXT", "a");
  w.WriteFile("C:\\WINDOWS\\B.TXT", "b");
  w.WriteFile("C:\\WINDOWS\\SHARED.DLL", "precious");
  w.Start("C:\\WINDOWS\\SETUP.EXE", "C:\\WINDOWS");
  w.ui.answers = {shell::IdYes};
  EXPECT_EQ(w.Install("c:\\apps", "G"), 1);
  EXPECT_EQ(w.ui.boxes.back().text, "Source and Target paths are the same");
  // Emptying the target before reading the source would have destroyed the file, as both are one.
  EXPECT_EQ(w.ReadFile("C:\\WINDOWS\\SHARED.DLL"), "precious");
  // A.TXT stands before the = line and was copied, which shows that setup stopped at that line and
  // not earlier.
  EXPECT_EQ(w.ReadFile("C:\\APPS\\A.TXT"), "a");
}

TEST(Install, DiskFullStopsWithTheWriteErrorAndKeepsWhatWasInstalled) {
  SetupWorld w;
  w.WriteDistribution(kIni, {"-SMALL.TXT", "-BIG.DAT"},
                      {{"SMALL.TXT", "small"}, {"BIG.DAT", std::string(300000, 'b')}});
  // An older BIG.DAT is put in place to see that a copy that breaks off does not damage it.
  w.WriteFile("C:\\APPS\\BIG.DAT", "the old copy");
  w.Start();
  w.ui.answers = {shell::IdYes, shell::IdYes};
  struct rlimit old_limit;
  ::getrlimit(RLIMIT_FSIZE, &old_limit);
  // By default the signal for passing the file size limit ends the process. Ignored, it lets the
  // write fail with an error, as it would on a full disk.
  auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit;
  // Only the soft limit is lowered, so the old value can be set again afterwards. SMALL.TXT fits
  // under 100,000 bytes, BIG.DAT with 300,000 does not.
  small.rlim_cur = 100000;
  ::setrlimit(RLIMIT_FSIZE, &small);
  // The result is kept and checked only after the limit and the signal handler are restored, so
  // that no check runs under the lowered limit.
  int code = w.Install("c:\\apps", "G");
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(w.ui.boxes.back().text, "Unable to Write file: C:\\APPS\\BIG.DAT");
  EXPECT_EQ(w.ReadFile("C:\\APPS\\SMALL.TXT"), "small");
  // The new content goes to a temporary file first and takes the old file's place only when
  // complete.
  EXPECT_EQ(w.ReadFile("C:\\APPS\\BIG.DAT"), "the old copy");
  for (const auto& e : fs::directory_iterator(w.Host("C:\\APPS"))) {
    // With start position 0, rfind can match only at the beginning of the name, so 0 means a name
    // starting with ".~".
    EXPECT_NE(e.path().filename().string().rfind(".~", 0), 0u) << "temporary file left";
  }
}

TEST(Install, ProgressPercentGroupQuestionAndTheProgramOffered) {
  SetupWorld w;
  // SpaceNeed far below the real size: the bar stops at 66 characters.
  w.WriteDistribution("[main]\r\nApplicName=Tool\r\nSpaceNeed=1\r\n",
                      {"-A.DAT", "-B.DAT", ">FIRST.EXE", ">TOOL.EXE"},
                      {{"A.DAT", std::string(512, 'a')}, {"B.DAT", std::string(5000, 'b')}});
  w.Start();
  // This Yes answers the question about running the program; the box before it only informs. Of
  // the two > lines the last one counts, so TOOL.EXE is offered.
  w.ui.answers = {shell::IdYes};
  ASSERT_EQ(w.Install("c:\\tool", ""), -1);
  std::string bar;
  // 92 characters of bracket pairs, more than the 66 needed. The line is cut by characters and not
  // by pairs: 50 * 4 / 6 = 33 ends on an open bracket.
  for (int i = 0; i < 46; ++i) bar += "[]";
  // 512 of 1024 bytes: 50 % and 33 characters; then 100 % (not 537) and 66.
  EXPECT_EQ(w.TextsOf(setup::IdProgressLine),
            (std::vector<std::string>{bar.substr(0, 33), bar.substr(0, 66)}));
  // No group: no question, no commands, the exclamation box.
  EXPECT_EQ(w.BoxTexts(), (std::vector<std::string>{"Setup is done without group create.",
                                                    "Run TOOL.EXE now ?"}));
  EXPECT_EQ(w.ui.boxes[0].icon, shell::Icon::Warning);
  EXPECT_TRUE(w.dde.executes.empty());
  ASSERT_EQ(w.starter.calls.size(), 1u);
  // The blank that separates program and arguments is there even though no arguments follow.
  EXPECT_EQ(w.starter.calls[0].command_line, "C:\\TOOL\\TOOL.EXE ");
  // Without a ">" line the user is told to click the icon.
  SetupWorld n;
  n.WriteDistribution("[main]\r\nApplicName=Tool\r\nSpaceNeed=1\r\n", {"-A.DAT"}, {{"A.DAT", "a"}});
  n.Start();
  ASSERT_EQ(n.Install("c:\\tool", "Tools"), -1);
  EXPECT_EQ(n.BoxTexts().back(), "Click on Tool icon now !");
}

TEST(Install, TrailingBackslashInstallsAndUninstalls) {
  SetupWorld w;
  InstallViewer(w, "c:\\apps\\viewer\\");
  // The record keeps the path as typed, with its last backslash, so the uninstall has to cope with
  // that form too.
  EXPECT_EQ(win::GetPrivateProfileString(w.env, "main", "Def_Path", "", 128,
                                         "C:\\APPS\\VIEWER\\SETUP.INI"),
            "c:\\apps\\viewer\\");
  // The installed copy: its path field holds the path as typed.
  SetupWorld& u = w;
  u.ui.boxes.clear();
  u.dde.executes.clear();
  u.ui.answers = {shell::IdYes, shell::IdYes};
  // No Install call follows: started from the installed copy, setup finds the record with
  // SpaceNeed=0 and removes the program during the start.
  u.Start("C:\\APPS\\VIEWER\\SETUP.EXE", "C:\\APPS\\VIEWER");
  EXPECT_TRUE(u.dialog->Closed());
  EXPECT_FALSE(u.Exists("C:\\APPS\\VIEWER"));
  EXPECT_FALSE(u.Exists("C:\\WINDOWS\\SHARED.DLL"));
  // The same number of files as the installation reported.
  EXPECT_EQ(u.dialog->ItemText(setup::IdStatusLine), "REMOVED FILES: 8");
}

TEST(Install, NewFilesTakeTheSpellingOfTheirSource) {
  SetupWorld w;
  // KEEP.TXT is spelled in three ways: capitals in the script, small letters in the source and
  // Keep.Txt in the target.
  w.WriteDistribution(kIni, {"-Surfkeep.hlp", "-HELP\\webguide.htm", "-KEEP.TXT"},
                      {{"Surfkeep.hlp", "h"}, {"webguide.htm", "g"}, {"keep.txt", "new"}});
  // Makes the target directory and its HELP folder exist beforehand, which is why the first Yes is
  // needed; the second allows Keep.Txt to be overwritten.
  w.WriteFile("C:\\APPS\\HELP\\x", "");
  w.WriteFile("C:\\APPS\\Keep.Txt", "old");
  // Only this source file is made executable, so the checks can tell a mode carried over from one
  // given to every copy.
  fs::permissions(w.Host("C:\\DIST\\Surfkeep.hlp"), fs::perms::owner_exec, fs::perm_options::add);
  w.Start();
  w.ui.answers = {shell::IdYes, shell::IdYes};
  ASSERT_EQ(w.Install("c:\\apps", ""), -1);
  // Host resolves a DOS path whatever its capitals, so only the directory goes through it. The
  // file name is added afterwards to test its exact spelling on the host.
  EXPECT_TRUE(fs::is_regular_file(w.Host("C:\\APPS") / "Surfkeep.hlp"));
  EXPECT_TRUE(fs::is_regular_file(w.Host("C:\\APPS\\HELP") / "webguide.htm"));
  // A program stays a program.
  EXPECT_NE(fs::status(w.Host("C:\\APPS\\SURFKEEP.HLP")).permissions() & fs::perms::owner_exec,
            fs::perms::none);
  EXPECT_EQ(
      fs::status(w.Host("C:\\APPS\\HELP\\WEBGUIDE.HTM")).permissions() & fs::perms::owner_exec,
      fs::perms::none);
  // An existing file keeps its name and gets the new content.
  EXPECT_TRUE(fs::is_regular_file(w.Host("C:\\APPS") / "Keep.Txt"));
  // A second file would leave two host files for the one DOS name KEEP.TXT.
  EXPECT_FALSE(fs::exists(w.Host("C:\\APPS") / "keep.txt"));
  EXPECT_EQ(w.ReadFile("C:\\APPS\\KEEP.TXT"), "new");
}

TEST(Install, ScriptsThatAreNoScrambledScriptInstallNothingAndRemoveOnlyThemselves) {
  const std::string plain = "+TOOL.EXE\r\n-DATA.TXT\r\n";  // a SETUP.LST renamed
  std::string noise;
  // The formula gives the same bytes in every run, and since 7919 is odd, each stretch of 256
  // steps holds every byte value once.
  for (int i = 0; i < 5000; ++i) noise += static_cast<char>((i * 7919) % 256);
  for (const std::string& mon : {plain, noise, std::string(600, 'x'), std::string()}) {
    SetupWorld w;
    w.WriteDistribution(kIni, {}, {{"TOOL.EXE", "t"}, {"DATA.TXT", "d"}});
    // Has to come after WriteDistribution, so that these bytes are the script that setup finds.
    w.WriteFile("C:\\DIST\\SETUP.MON", mon);
    w.Start();
    // An unreadable script counts as an empty one: the installation runs to its end without an
    // error and copies nothing.
    ASSERT_EQ(w.Install("c:\\tool", "G"), -1);
    EXPECT_EQ(w.dialog->ItemText(setup::IdStatusLine), "FILE COPY DONE (0 files, 0 kB)");
    EXPECT_FALSE(w.Exists("C:\\TOOL\\TOOL.EXE"));
    // The same script as the install record: only SETUP.MON itself goes.
    SetupWorld u;
    // The record has no SpaceNeed at all, and the start still leads to the removal.
    u.WriteFile("C:\\TOOL\\SETUP.INI", "[main]\r\nDef_Path=c:\\tool\r\n");
    u.WriteFile("C:\\TOOL\\SETUP.MON", mon);
    u.WriteFile("C:\\TOOL\\TOOL.EXE", "t");
    u.ui.answers = {shell::IdYes};
    u.Start("C:\\TOOL\\SETUP.EXE", "C:\\TOOL");
    EXPECT_EQ(u.dialog->ItemText(setup::IdStatusLine), "REMOVED FILES: 1");
    // The plain text names TOOL.EXE in readable form, yet the file stays, because lines that are
    // not scrambled are not followed.
    EXPECT_TRUE(u.Exists("C:\\TOOL\\TOOL.EXE"));
  }
}

}  // namespace
