// Program start and the main dialog: the settings from SETUP.INI and what the
// set-up shows, the buttons, the boxes, RunProgram and Delay.
#include <gtest/gtest.h>

#include "setup/boxes.h"
#include "setup/d_main.h"
#include "setup_world.h"

namespace {

using testing_support::SetupWorld;

TEST(SetupStart, SettingsFillTheDialog) {
  SetupWorld w;
  w.WriteFile("C:\\DIST\\SETUP.INI",
              "[main]\r\nApplicName=Viewer\r\nDef_Path=C:\\Apps\\VIEWER\r\nDef_Group=Viewer\r\n"
              "Head_Text=Viewer 2.0\r\nCprt_Text=\r\nSpaceNeed=500\r\n");
  w.Start("C:\\DIST\\SETUP.EXE", "C:\\");
  // The source folder is taken from the path of the program and keeps its backslash; the start
  // directory is a separate value.
  EXPECT_EQ(w.app.SetupDir, "C:\\DIST\\");
  EXPECT_EQ(w.app.StartDir, "C:\\");
  EXPECT_EQ(w.app.WindowsDir, "C:\\WINDOWS");
  EXPECT_TRUE(w.shown);
  EXPECT_TRUE(w.app.InstallMode());
  // Def_Path set at start is shown as read, not lowered.
  EXPECT_EQ(w.dialog->ItemText(setup::IdPathField), "C:\\Apps\\VIEWER");
  EXPECT_EQ(w.dialog->ItemText(setup::IdGroupField), "Viewer");
  EXPECT_EQ(w.dialog->ItemText(setup::IdStatusLine), "Disk space needed (kBytes): 500");
  EXPECT_EQ(w.dialog->ItemText(setup::IdTitleLine), "Viewer 2.0");
  EXPECT_EQ(w.dialog->ItemText(setup::IdNoticeLine), setup::BuiltInNotice());
  // With a SETUP.INI that asks for an installation, the start puts no question to the user.
  EXPECT_TRUE(w.ui.boxes.empty());
  // The conversation with Program Manager is opened at start, long before any group command is
  // sent.
  EXPECT_EQ(w.dde.initiated, std::vector<std::string>{"PROGMAN|PROGMAN"});
  // Typed capitals become small letters in the path field only.
  w.dialog->TypeIntoField(setup::IdPathField, "D:\\NEW Dir\\\xc4");
  // Lowering covers A to Z only; the byte 0xC4 stays as typed.
  EXPECT_EQ(w.dialog->ItemText(setup::IdPathField), "d:\\new dir\\\xc4");
  w.dialog->TypeIntoField(setup::IdGroupField, "My Group");
  EXPECT_EQ(w.dialog->ItemText(setup::IdGroupField), "My Group");
  // "&Uninstall" in InstallMode does nothing at all.
  size_t texts = w.texts.size();
  // The recorded texts are counted before and after, so even a rewrite of the status line with the
  // same words would be noticed.
  w.Run([&] { w.dialog->ButtonClicked(setup::IdUninstallButton); });
  EXPECT_TRUE(w.ui.boxes.empty());
  EXPECT_EQ(w.texts.size(), texts);
  // A notice text replaces the built-in line.
  SetupWorld c;
  c.WriteFile("C:\\DIST\\SETUP.INI", "[main]\r\nCprt_Text=(c) Someone\r\nSpaceNeed=1\r\n");
  c.Start();
  EXPECT_EQ(c.dialog->ItemText(setup::IdNoticeLine), "(c) Someone");
}

TEST(SetupStart, BinaryBytesAndHugeLinesInSetupIni) {
  SetupWorld w;
  // The explicit length 17 keeps the zero byte inside the string, which would otherwise end there.
  // The "[junk" line has no closing bracket and starts no new section, so the keys after it are
  // still found in [main].
  w.WriteFile("C:\\DIST\\SETUP.INI", "[main]\r\nApplicName=" + std::string(1 << 20, 'x') +
                                         std::string("\r\n\0\xff[junk\r\n\x1a\x01=\x02\r\n", 17) +
                                         "Def_Group=\"G\"\r\nSpaceNeed=70012\r\n");
  w.Start();
  // The value of a million characters is cut to 127, and the rest of the line is not taken for
  // further keys.
  EXPECT_EQ(w.app.settings.ApplicName, std::string(127, 'x'));
  EXPECT_EQ(w.dialog->ItemText(setup::IdGroupField), "G");
  // Only the low 16 bits remain: 70012 - 65536 = 4476, which is not zero, so the set-up still
  // installs.
  EXPECT_EQ(w.app.settings.SpaceNeed, 4476);  // 70012 in 16 bits
  EXPECT_TRUE(w.ui.boxes.empty());
}

TEST(SetupStart, WithoutSetupIniTheUninstallIsAskedAtOnce) {
  SetupWorld w;
  w.Start();
  // A missing file gives a space need of 0, the same value that the install record writes for an
  // installed copy.
  EXPECT_TRUE(w.app.UninstallMode());
  EXPECT_EQ(w.dialog->ItemText(setup::IdStatusLine), "Disk space needed (kBytes): 0");
  EXPECT_EQ(w.dialog->ItemText(setup::IdPathField), "");
  EXPECT_EQ(w.dialog->ItemText(setup::IdGroupField), "");
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  // The empty settings leave two blanks before the question mark.
  EXPECT_EQ(w.ui.boxes[0].text, "Uninstall :  ?");
  EXPECT_EQ(w.ui.boxes[0].caption, "SETUP QUESTION");
  EXPECT_FALSE(w.dialog->Closed());  // answered No
}

TEST(SetupStart, NoProgramManagerIsReportedAndTheRunGoesOn) {
  // With 0 the world has no Program Manager window to answer the opening of the conversation.
  SetupWorld w(0);
  w.WriteFile("C:\\DIST\\SETUP.INI", "[main]\r\nSpaceNeed=1\r\n");
  w.Start();
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].text, "Cannot establish DDE link to Program Manager.");
  EXPECT_EQ(w.ui.boxes[0].caption, "Error");
  // A warning and not a fatal box: files can be installed without the group, so the dialog still
  // appears.
  EXPECT_EQ(w.ui.boxes[0].icon, shell::Icon::Warning);
  EXPECT_TRUE(w.shown);
}

TEST(SetupBoxes, CaptionsIconsBeepsAndTheFatalEnd) {
  SetupWorld w;
  w.Start();
  // The start without SETUP.INI has already asked about uninstalling; that box must not count
  // among the four below.
  w.ui.boxes.clear();
  setup::SetupInfoBox(w.app, "i");
  w.ui.answers = {shell::IdCancel};
  EXPECT_EQ(setup::SetupQuestionBox(w.app, "q", shell::Buttons::YesNoCancel), shell::IdCancel);
  setup::SetupErrorBox(w.app, "e");
  // Run returns the exit code of a program end, here 1, and -1 when the action returns normally.
  EXPECT_EQ(w.Run([&] { setup::SetupFatalBox(w.app, "f"); }), 1);
  const std::pair<const char*, shell::Icon> expected[] = {{"SETUP INFO", shell::Icon::Information},
                                                          {"SETUP QUESTION", shell::Icon::Question},
                                                          {"SETUP Error", shell::Icon::Warning},
                                                          {"SETUP ERROR", shell::Icon::Error}};
  ASSERT_EQ(w.ui.boxes.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(w.ui.boxes[i].caption, expected[i].first);
    EXPECT_EQ(w.ui.boxes[i].icon, expected[i].second);
  }
  // The information and question boxes are silent; the error box and the fatal box beep, each with
  // its own sound.
  EXPECT_EQ(w.ui.beeps, (std::vector<shell::Beep>{shell::Beep::Warning, shell::Beep::Error}));
  // Texts are cut at 255 characters.
  setup::SetupInfoBox(w.app, std::string(300, 'x'));
  EXPECT_EQ(w.ui.boxes.back().text.size(), 255u);
}

TEST(SetupBoxes, ReadmeRunsNotepadAndReportsItsFailure) {
  SetupWorld w;
  w.WriteFile("C:\\DIST\\SETUP.INI", "[main]\r\nSpaceNeed=1\r\n");
  w.Start();
  // Start results above 31 mean success under Windows, so the first click shows no box and the
  // second reports code 2.
  w.starter.results = {33, 2};
  w.Run([&] { w.dialog->ButtonClicked(setup::IdReadmeButton); });
  w.Run([&] { w.dialog->ButtonClicked(setup::IdReadmeButton); });
  ASSERT_EQ(w.starter.calls.size(), 2u);
  EXPECT_EQ(w.starter.calls[0].command_line, "NotePad.Exe C:\\DIST\\readme.txt");
  EXPECT_EQ(w.starter.calls[0].show, 1);
  EXPECT_EQ(w.BoxTexts(), std::vector<std::string>{"Unable to Run program. Code=2"});
  // An empty argument keeps its blank.
  setup::RunProgram(w.app, "C:\\X.EXE", "");
  EXPECT_EQ(w.starter.calls.back().command_line, "C:\\X.EXE ");
  // "&Exit Setup" closes the window and ends the conversation.
  w.Run([&] { w.dialog->ButtonClicked(setup::IdExitButton); });
  EXPECT_TRUE(w.dialog->Closed());
  // 0x2000 is the window of Program Manager in this world; closing the dialog ends the
  // conversation with it.
  EXPECT_EQ(w.dde.terminated, std::vector<win::HWnd>{0x2000});
}

TEST(SetupDelay, WaitsTheTimeAlsoAcrossTheCounterWrap) {
  SetupWorld w;
  // The second start value wraps after 256 ticks, in the middle of the wait, and the third wraps
  // at the first reading.
  for (uint32_t start : {0u, 0xFFFFFF00u, 0xFFFFFFFFu}) {
    uint32_t now = start;
    // Each reading moves the clock by 7, so the waiting loop ends without real time passing.
    w.app.tick_count = [&] { return now += 7; };
    setup::Delay(w.app, 1000);
    // Unsigned subtraction gives the elapsed ticks across the wrap as well; comparing against
    // start + 1000 directly would fail there.
    uint32_t waited = now - start;
    EXPECT_GE(waited, 1000u) << start;
    EXPECT_LT(waited, 1100u) << start;
  }
}

TEST(DialogTemplate, ControlsAndDialogUnits) {
  const setup::DialogTemplate& t = setup::DMain();
  EXPECT_EQ(t.caption, "SETUP");
  EXPECT_EQ(t.items.size(), 24u);
  int ids[] = {101, 105, 109, 102, 106, 103};
  size_t at = 0;
  // The index moves on only when the next expected id turns up. Other controls may stand between
  // them, but an id out of order leaves it below 6.
  for (const auto& item : t.items) {
    if (at < 6 && item.id == ids[at]) ++at;
  }
  EXPECT_EQ(at, 6u);  // the tab order of the buttons and fields
  // The system font's base units 8 x 16: 4 horizontal and 8 vertical units
  // are one character.
  setup::PixelRect r = setup::DialogUnitsToPixels(270, 167, 14, 3, 8, 16);
  // Horizontal values are taken times 8 / 4 and vertical ones times 16 / 8: 270 gives 540, 167
  // gives 334, 14 gives 28 and 3 gives 6.
  EXPECT_EQ(r.x, 540);
  EXPECT_EQ(r.y, 334);
  EXPECT_EQ(r.cx, 28);
  EXPECT_EQ(r.cy, 6);
  // MulDiv rounds halves up: 3 * 7 / 4 = 5.25 -> 5, 5 * 7 / 4 = 8.75 -> 9.
  EXPECT_EQ(setup::DialogUnitsToPixels(3, 5, 0, 1, 7, 13).x, 5);
  EXPECT_EQ(setup::DialogUnitsToPixels(5, 1, 0, 0, 7, 12).x, 9);
  EXPECT_EQ(setup::DialogUnitsToPixels(0, 1, 0, 0, 7, 12).y, 2);  // 1.5 -> 2
  // The argument is divided by 52 and rounded to the nearest whole number: 364 / 52 is exactly 7.
  EXPECT_EQ(setup::BaseUnitX(52 * 7), 7);
  EXPECT_EQ(setup::BaseUnitX(52 * 7 + 20), 7);  // 7.38 rounds down
  EXPECT_EQ(setup::BaseUnitX(52 * 7 + 30), 8);  // 7.58 rounds up
}

}  // namespace
