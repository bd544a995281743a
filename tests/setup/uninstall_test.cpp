// The uninstall of the installed copy: the files its SETUP.MON names, the
// shared-file question, directory lines where they stand, SETUP.MON last,
// the shrinking bar, and the group deleted.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "setup/d_main.h"
#include "setup_world.h"

namespace fs = std::filesystem;

namespace {

using testing_support::SetupWorld;

// An installed copy in C:\APPS\VIEWER with the script lines and files given.
void Installed(SetupWorld& w, const std::vector<std::string>& lines,
               const std::vector<std::string>& files, const std::string& group = "Viewer") {
  w.WriteFile("C:\\APPS\\VIEWER\\SETUP.INI",
              "[main]\r\nApplicName=Viewer\r\nDef_Path=c:\\apps\\viewer\r\nSpaceNeed=0\r\n"
              "Def_Group=" +
                  group + "\r\n");
  w.WriteScript("C:\\APPS\\VIEWER\\SETUP.MON", lines);
  for (const std::string& f : files) w.WriteFile(f, "x");
}

std::string Bar(size_t n) {
  std::string bar;
  for (int i = 0; i < 46; ++i) bar += "[]";
  return bar.substr(0, n);
}

TEST(Uninstall, RemovesTheListedFilesAndSetupMonLast) {
  SetupWorld w;
  Installed(w, {"+VIEW.EXE", "-SETUP.INI", "+SETUP.EXE", "-SETUP.MON"},
            {"C:\\APPS\\VIEWER\\VIEW.EXE", "C:\\APPS\\VIEWER\\SETUP.EXE"});
  fs::permissions(w.Host("C:\\APPS\\VIEWER\\VIEW.EXE"), fs::perms::owner_write,
                  fs::perm_options::remove);  // read-only goes too
  w.ui.answers = {shell::IdYes};
  w.Start("C:\\APPS\\VIEWER\\SETUP.EXE", "C:\\APPS\\VIEWER");
  EXPECT_EQ(w.BoxTexts(),
            (std::vector<std::string>{"Uninstall : Viewer ?", "\r\nUNINSTALL IS COMPLETE!"}));
  EXPECT_EQ(w.ui.boxes[1].caption, "Viewer");
  EXPECT_EQ(w.dialog->ItemText(setup::IdStatusLine), "REMOVED FILES: 4");
  EXPECT_FALSE(w.Exists("C:\\APPS\\VIEWER"));
  EXPECT_TRUE(w.Exists("C:\\APPS"));
  EXPECT_EQ(w.app.env.CurrentDir(), "C:\\");
  ASSERT_EQ(w.dde.executes.size(), 1u);
  EXPECT_EQ(w.dde.executes[0].commands, "[DeleteGroup(Viewer)]");
  EXPECT_TRUE(w.dialog->Closed());
  // 60, 50, 40 and then empty after the last line.
  EXPECT_EQ(w.TextsOf(setup::IdProgressLine),
            (std::vector<std::string>{Bar(60), Bar(50), Bar(40), ""}));
}

TEST(Uninstall, DirectoryLinesActWhereTheyStand) {
  SetupWorld w;
  Installed(w, {"\\.DATA", "-DATA\\A.TXT", "\\.MORE", "-MORE\\B.TXT", "\\.MORE", "-\\TOP.TXT"},
            {"C:\\APPS\\VIEWER\\DATA\\A.TXT", "C:\\APPS\\VIEWER\\MORE\\B.TXT", "C:\\TOP.TXT"});
  w.ui.answers = {shell::IdYes};
  w.Start("C:\\APPS\\VIEWER\\SETUP.EXE", "C:\\APPS\\VIEWER");
  EXPECT_TRUE(w.Exists("C:\\APPS\\VIEWER\\DATA"));  // tried while it held A.TXT
  EXPECT_FALSE(w.Exists("C:\\APPS\\VIEWER\\MORE"));
  EXPECT_FALSE(w.Exists("C:\\TOP.TXT"));
  EXPECT_TRUE(w.Exists("C:\\APPS\\VIEWER"));  // not empty
  EXPECT_EQ(w.dialog->ItemText(setup::IdStatusLine), "REMOVED FILES: 4");
  // 60 50 40 30 20 10, and the last line empties it.
  EXPECT_EQ(w.TextsOf(setup::IdProgressLine),
            (std::vector<std::string>{Bar(60), Bar(50), Bar(40), Bar(30), Bar(20), ""}));
}

TEST(Uninstall, SharedFileKeptOnNoLeavesTheBarAsItWas) {
  SetupWorld w;
  Installed(w, {"-A.TXT", "=SHARED.DLL", "-B.TXT", "=LAST.DLL"},
            {"C:\\APPS\\VIEWER\\A.TXT", "C:\\APPS\\VIEWER\\B.TXT", "C:\\WINDOWS\\SHARED.DLL",
             "C:\\WINDOWS\\LAST.DLL"},
            "");
  w.ui.answers = {shell::IdYes, shell::IdNo, shell::IdNo};
  w.Start("C:\\APPS\\VIEWER\\SETUP.EXE", "C:\\APPS\\VIEWER");
  EXPECT_EQ(w.BoxTexts()[1], "Remove shared file ?\r\n\r\nC:\\WINDOWS\\SHARED.DLL");
  EXPECT_TRUE(w.Exists("C:\\WINDOWS\\SHARED.DLL"));
  EXPECT_TRUE(w.Exists("C:\\WINDOWS\\LAST.DLL"));
  // A.TXT, B.TXT and SETUP.MON.
  EXPECT_EQ(w.dialog->ItemText(setup::IdStatusLine), "REMOVED FILES: 3");
  // The last line answered No makes no step: the bar keeps its length.
  EXPECT_EQ(w.TextsOf(setup::IdProgressLine), (std::vector<std::string>{Bar(60), Bar(50)}));
  // An empty group field: no command.
  EXPECT_TRUE(w.dde.executes.empty());
}

TEST(Uninstall, NothingToRemove) {
  struct Case {
    const char* name;
    std::string path;
    bool write_script;
    std::vector<std::string> status;  // texts given to the status line after the start
  };
  const Case cases[] = {
      {"no SETUP.MON", "c:\\apps\\viewer", false, {"REMOVED FILES: 0"}},
      {"not a full path", "apps", true, {}},
  };
  for (const Case& c : cases) {
    SetupWorld w;
    w.WriteFile("C:\\APPS\\VIEWER\\SETUP.INI", "[main]\r\nApplicName=Viewer\r\nDef_Path=" + c.path +
                                                   "\r\nDef_Group=Viewer\r\nSpaceNeed=0\r\n");
    if (c.write_script) w.WriteScript("C:\\APPS\\VIEWER\\SETUP.MON", {"-SETUP.INI"});
    w.ui.answers = {shell::IdYes};
    w.Start("C:\\APPS\\VIEWER\\SETUP.EXE", "C:\\APPS\\VIEWER");
    EXPECT_EQ(w.BoxTexts().back(), "Already  uninstalled.") << c.name;
    EXPECT_EQ(w.ui.boxes.back().icon, shell::Icon::Warning) << c.name;
    std::vector<std::string> status = w.TextsOf(setup::IdStatusLine);
    status.erase(status.begin());  // the space line of the set-up
    EXPECT_EQ(status, c.status) << c.name;
    EXPECT_TRUE(w.Exists("C:\\APPS\\VIEWER\\SETUP.INI")) << c.name;
    EXPECT_TRUE(w.dde.executes.empty()) << c.name;
    EXPECT_TRUE(w.dialog->Closed()) << c.name;
  }
}

TEST(Uninstall, DeclinedThenFromTheButton) {
  SetupWorld w;
  Installed(w, {"-A.TXT", "-SETUP.INI"}, {"C:\\APPS\\VIEWER\\A.TXT"});
  w.ui.answers = {shell::IdNo};
  w.Start("C:\\APPS\\VIEWER\\SETUP.EXE", "C:\\APPS\\VIEWER");
  EXPECT_FALSE(w.dialog->Closed());
  EXPECT_TRUE(w.Exists("C:\\APPS\\VIEWER\\A.TXT"));
  // In UninstallMode "&Start Installation >" installs nothing.
  EXPECT_EQ(w.Install("c:\\other", "G"), -1);
  EXPECT_FALSE(w.Exists("C:\\OTHER"));
  w.dialog->TypeIntoField(setup::IdPathField, "c:\\apps\\viewer");
  w.ui.answers = {shell::IdYes};
  w.Run([&] { w.dialog->ButtonClicked(setup::IdUninstallButton); });
  EXPECT_TRUE(w.dialog->Closed());
  EXPECT_FALSE(w.Exists("C:\\APPS\\VIEWER"));
}

}  // namespace
