// The four message boxes, the fatal end of the program, and the general error
// handler that shows "I/O error N" and lets the program go on.
#include "shell/messages.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "shell/app.h"
#include "support/host_limits.h"
#include "support/test_world.h"
#include "win/files/errors.h"
#include "win/files/text_file.h"
#include "win/paths/env.h"

namespace {

using shell::Beep;
using shell::Buttons;
using shell::Icon;
using testing_support::TestWorld;

TEST(MessageBoxTest, CaptionsIconsSoundsAndButtons) {
  TestWorld w;
  // Only the question boxes use up answers: the error and information boxes come first, and q1
  // still gets IdNo.
  w.ui.answers = {shell::IdNo, shell::IdCancel};
  shell::ErrorBox(w.app, "e");
  shell::InfoBox(w.app, "line 1\r\nline 2");
  EXPECT_EQ(shell::QuestionBox(w.app, "q1", Buttons::YesNo), shell::IdNo);
  EXPECT_EQ(shell::QuestionBox(w.app, "q2", Buttons::YesNoCancel), shell::IdCancel);
  ASSERT_EQ(w.ui.boxes.size(), 4u);
  EXPECT_EQ(w.ui.boxes[0].caption, "Surfkeep Error");
  EXPECT_EQ(w.ui.boxes[0].icon, Icon::Warning);
  EXPECT_EQ(w.ui.boxes[0].buttons, Buttons::Ok);
  EXPECT_EQ(w.ui.boxes[1].caption, "Surfkeep Information");
  EXPECT_EQ(w.ui.boxes[1].icon, Icon::Information);
  EXPECT_EQ(w.ui.boxes[1].text, "line 1\r\nline 2");
  EXPECT_EQ(w.ui.boxes[2].caption, "Surfkeep Question");
  EXPECT_EQ(w.ui.boxes[2].icon, Icon::Question);
  EXPECT_EQ(w.ui.boxes[2].buttons, Buttons::YesNo);
  EXPECT_EQ(w.ui.boxes[3].buttons, Buttons::YesNoCancel);
  // Only the error box sounds.
  EXPECT_EQ(w.ui.beeps, std::vector<Beep>{Beep::Warning});
}

// Message texts have no 255-character limit, unlike the values read from the settings file.
TEST(MessageBoxTest, LongTextsAreShownWhole) {
  TestWorld w;
  std::string text(1000, 'x');
  shell::InfoBox(w.app, text);
  EXPECT_EQ(w.ui.boxes.at(0).text, text);
}

TEST(FatalBoxTest, ShowsBoxChangesToProgramDirAndEndsWithCode1) {
  TestWorld w("C:\\PROG\\SUB");
  // Moving away first makes the return to the program folder visible at the end of the test.
  ASSERT_EQ(w.env.ChDir("C:\\WINDOWS"), 0);
  try {
    shell::FatalBox(w.app, "Unable to write index. Disk full ?");
    FAIL() << "FatalBox returned";
  } catch (const shell::ProgramEnded& e) {
    EXPECT_EQ(e.code, 1);
  }
  EXPECT_EQ(w.ui.beeps, std::vector<Beep>{Beep::Error});
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].text, "Unable to write index. Disk full ?");
  // The capitals tell a fatal end from the "Surfkeep Error" of ErrorBox, which also has another
  // icon and another sound.
  EXPECT_EQ(w.ui.boxes[0].caption, "Surfkeep ERROR");
  EXPECT_EQ(w.ui.boxes[0].icon, Icon::Error);
  EXPECT_EQ(w.ui.boxes[0].buttons, Buttons::Ok);
  EXPECT_EQ(w.env.CurrentDir(), "C:\\PROG\\SUB");
}

// An empty text leaves out the box and the sound only; the change of folder and the end of the
// program still happen.
TEST(FatalBoxTest, EmptyTextShowsNothing) {
  TestWorld w("C:\\");
  ASSERT_EQ(w.env.ChDir("C:\\WINDOWS"), 0);
  EXPECT_THROW(shell::FatalBox(w.app, ""), shell::ProgramEnded);
  EXPECT_TRUE(w.ui.boxes.empty());
  EXPECT_TRUE(w.ui.beeps.empty());
  EXPECT_EQ(w.env.CurrentDir(), "C:\\");  // a root keeps its backslash
}

TEST(FatalBoxTest, MissingProgramDirIsIgnored) {
  TestWorld w;
  // The change to this folder fails. The current folder then stays as it was, and the failure must
  // not keep the program from ending.
  w.app.ProgramDir = "Q:\\GONE\\";
  EXPECT_THROW(shell::FatalBox(w.app, "x"), shell::ProgramEnded);
  EXPECT_EQ(w.env.CurrentDir(), "C:\\");
}

TEST(FatalBoxTest, WithoutTerminatorItUnwindsWithCode1) {
  // The program ends in the front end's main, which returns the code: the
  // box itself ends no process.
  TestWorld w;
  // With no function to call, FatalBox has to throw ProgramEnded itself, so it does not return in
  // this case either.
  w.app.terminate = nullptr;
  try {
    shell::FatalBox(w.app, "");
    FAIL() << "FatalBox returned";
  } catch (const shell::ProgramEnded& e) {
    EXPECT_EQ(e.code, 1);
  }
}

TEST(RunCommandTest, IoErrorIsShownAndTheProgramGoesOn) {
  TestWorld w;
  // Shown first, so that the handler has a progress window to take away.
  w.app.wait.Show();
  shell::RunCommand(w.app, [] { throw win::IoError(win::kDiskFull); });
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].text, "I/O error 112");
  EXPECT_EQ(w.ui.boxes[0].caption, "Surfkeep");
  EXPECT_EQ(w.ui.boxes[0].buttons, Buttons::Ok);
  // The progress window went away before the box, with its cursor.
  EXPECT_FALSE(w.app.wait.Visible);
  EXPECT_EQ(w.ui.progress.back(), "hide");
  EXPECT_EQ(w.ui.cursors.back(), shell::Cursor::Default);
  // A second command must run normally after the failure and add no box to the one already
  // counted.
  bool ran = false;
  shell::RunCommand(w.app, [&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_EQ(w.ui.boxes.size(), 1u);
}

TEST(RunCommandTest, RealTextFileFailureIsReported) {
  TestWorld w;
  // With a file size limit of 0 a file can still be created but no byte written. Rewrite therefore
  // succeeds, and the error comes from WriteLn or Close, reported with the same number as a full
  // disk.
  testing_support::ScopedLimit full_disk(RLIMIT_FSIZE, 0);
  shell::RunCommand(w.app, [&] {
    win::TextFile page;
    // Inside the lambda ASSERT_EQ leaves only the lambda, so the checks after RunCommand run in
    // any case.
    ASSERT_EQ(page.Rewrite(w.env, "C:\\SURFKEEP\\CACHE.HTM"), 0);
    page.WriteLn("<HTML>");
    page.Close();
  });
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].text, "I/O error 112");
}

TEST(RunCommandTest, RegistryErrorShowsItsTextAndFatalEndPassesThrough) {
  TestWorld w;
  // Registry errors and standard exceptions are shown with their own text, without the "I/O error"
  // wording.
  shell::RunCommand(w.app,
                    [] { throw win::RegistryError("Failed to set data for 'Check Server'"); });
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].text, "Failed to set data for 'Check Server'");
  shell::RunCommand(w.app, [] { throw std::length_error("basic_string::_M_create"); });
  ASSERT_EQ(w.ui.boxes.size(), 2u);
  EXPECT_EQ(w.ui.boxes[1].text, "basic_string::_M_create");
  // ProgramEnded must get through the handler: if it were caught like other errors, the program
  // would go on after a fatal box.
  EXPECT_THROW(shell::RunCommand(w.app, [&] { shell::FatalBox(w.app, ""); }), shell::ProgramEnded);
}

}  // namespace
