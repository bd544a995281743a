/*
 * Runs the bookmark-list command from start to finish in a test world and checks what the user
 * sees and what leaves the program. A test writes a bookmark file, queues the button for the
 * result question where one is expected, and calls the command. It then reads back the recorded
 * boxes, progress steps, program starts, DDE calls and clipboard. The answer has to be queued
 * first, because the question is asked and answered inside that one call.
 */
#include "bookmarks/scan_bookmarks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "list_fixture.h"
#include "shell/messages.h"
#include "support/dde_fake.h"
#include "support/host_limits.h"
#include "support/program_start_fake.h"

namespace {

using bookmarks_test::ListWorld;
using bookmarks_test::ScanBookmarksCommand;
using testing_support::RecordedBox;

// ListWorld::kListPath in URL form: the drive colon becomes "|" and the backslashes become
// slashes. The two constants name the same file and must change together.
constexpr const char* kListUrl = "file:///C|/SURFKEEP/BOOKLIST.HTM";
// One http and one ftp address, and both count. An https address does not, as the nothing_listed
// case below shows.
const std::string kTwoBookmarks =
    "<TITLE>b</TITLE>\r\n<A HREF=\"http://a/\">a</A>\r\n<A HREF=\"ftp://b/\">b</A>\r\n";

// A world whose hand-overs to Navigator are recorded.
struct ListHandOverWorld : ListWorld {
  // The service name is registered in each test, so whether Yes starts the program or uses DDE
  // depends on the option letters alone.
  ListHandOverWorld() {
    app.starter = &starter;
    app.dde = &dde;
    dde.services.insert("Netscape");
  }
  // The app holds plain pointers to these two members, so they must outlive each command run on
  // it.
  testing_support::RecordingProgramStarter starter;
  testing_support::RecordingDdeClient dde;
};

// The 2 is the number of links in kTwoBookmarks; a change there must be followed here.
const std::string kQuestion =
    "2 addresses in output list BOOKLIST.HTM.\r\n\r\nSend the list to Navigator now ? \r\n"
    "(Click No to Copy address to clipboard!)";

TEST(ScanBookmarksCommandTest, ShowsProgressThenAsksTheResultQuestionWithoutIcon) {
  ListHandOverWorld w;
  w.WriteBookmarks(kTwoBookmarks);
  w.ui.answers.push_back(shell::IdCancel);
  ScanBookmarksCommand(w.app);
  // The whole sequence is compared, so an extra repaint or a missing "hide" fails too.
  EXPECT_EQ(w.ui.progress,
            (std::vector<std::string>{"show", "paint||", "paint|making bookmarks index|", "hide"}));
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  const RecordedBox& box = w.ui.boxes[0];
  EXPECT_EQ(box.text, kQuestion);
  EXPECT_EQ(box.caption, "Surfkeep Result");
  EXPECT_EQ(box.icon, shell::Icon::None);
  EXPECT_EQ(box.buttons, shell::Buttons::YesNoCancel);
  // Cancel: nothing is handed over or copied.
  EXPECT_TRUE(w.starter.calls.empty());
  EXPECT_TRUE(w.dde.calls.empty());
  EXPECT_EQ(w.clipboard.Writes(), 0);
  EXPECT_FALSE(w.app.wait.Visible);
}

TEST(ScanBookmarksCommandTest, NoCopiesTheListUrlToTheClipboard) {
  ListHandOverWorld w;
  w.WriteBookmarks(kTwoBookmarks);
  w.ui.answers.push_back(shell::IdNo);
  ScanBookmarksCommand(w.app);
  EXPECT_EQ(w.clipboard.GetText(), kListUrl);
  EXPECT_TRUE(w.starter.calls.empty());
}

TEST(ScanBookmarksCommandTest, YesStartsNavigatorWithTheList) {
  ListHandOverWorld w;
  w.WriteBookmarks(kTwoBookmarks);
  w.ui.answers.push_back(shell::IdYes);
  ScanBookmarksCommand(w.app);
  ASSERT_EQ(w.starter.calls.size(), 1u);
  EXPECT_EQ(w.starter.calls[0].command_line,
            std::string("C:\\NETSCAPE\\PROGRAM\\NETSCAPE.EXE ") + kListUrl);
  // With the stored letters left as the world sets them, DDE is not even tried.
  EXPECT_EQ(w.dde.Count("connect"), 0);
}

TEST(ScanBookmarksCommandTest, YesWithLetterYSendsTheListByDde) {
  ListHandOverWorld w;
  // The "y" at the end is what turns Yes from a program start into a DDE request.
  w.app.settings.OptionString = "hfgtasnby";
  w.WriteBookmarks(kTwoBookmarks);
  w.ui.answers.push_back(shell::IdYes);
  ScanBookmarksCommand(w.app);
  // Requiring exactly one request also keeps the loop below from passing without checking
  // anything.
  ASSERT_EQ(w.dde.Count("request"), 1);
  for (const auto& call : w.dde.calls) {
    if (call.what == "request") {
      EXPECT_EQ(call.text, std::string(kListUrl) + ",,0xFFFFFFFF,0x3,,,");
    }
  }
  EXPECT_TRUE(w.starter.calls.empty());
}

TEST(ScanBookmarksCommandTest, FailureAndEmptyResultsShowTheirBoxes) {
  struct Case {
    const char* name;
    std::string program_dir;
    bool write_bookmarks;
    std::string bookmarks;
    std::string text;
    std::string caption;
  };
  // The cases in turn: no bookmark file, a program folder that was not set up, and a file whose
  // only address is https.
  const Case cases[] = {
      {"input_not_found", "C:\\SURFKEEP\\", false, "",
       "INPUT FILE NOT FOUND ! \r\n\r\nCheck Options/ Configure !", "Surfkeep Error"},
      {"output_not_writable", "C:\\MISSING\\", true, kTwoBookmarks, "Unable to write output file!",
       "Surfkeep Error"},
      {"nothing_listed", "C:\\SURFKEEP\\", true, "<A HREF=\"https://a/\">a</A>",
       "BOOKLIST FILE WILL BE EMPTY:\r\n\r\n There are no bookmarks, or No addresses found for "
       "those Filtering options!",
       "Surfkeep Information"},
  };
  for (const Case& c : cases) {
    // A fresh world for each case keeps the boxes and progress steps of one case out of the next.
    ListHandOverWorld w;
    if (c.write_bookmarks) w.WriteBookmarks(c.bookmarks);
    // The list run is made from ProgramDir when the command is called, so setting it here is early
    // enough.
    w.app.ProgramDir = c.program_dir;
    ScanBookmarksCommand(w.app);
    ASSERT_EQ(w.ui.boxes.size(), 1u) << c.name;
    EXPECT_EQ(w.ui.boxes[0].text, c.text) << c.name;
    EXPECT_EQ(w.ui.boxes[0].caption, c.caption) << c.name;
    EXPECT_EQ(w.ui.progress.back(), "hide") << c.name;
  }
  // The empty list is written all the same.
  ListHandOverWorld w;
  w.WriteBookmarks("<A HREF=\"https://a/\">a</A>");
  ScanBookmarksCommand(w.app);
  EXPECT_NE(w.List().find("<p><b>Addresses: 0</b><p>"), std::string::npos);
}

// A count above 20000 once ended in silence after the list was written: it
// gets the result question like every other count, and No copies the address.
TEST(ScanBookmarksCommandTest, CountAboveTwentyThousandGetsTheQuestion) {
  // 20001 is the first count above the limit named in the test. The links are identical, and each
  // one is counted.
  std::string file;
  for (int i = 0; i < 20001; ++i) file += "<A HREF=\"http://a/\">a</A>\r\n";
  ListHandOverWorld w;
  w.WriteBookmarks(file);
  w.ui.answers = {shell::IdNo};
  ScanBookmarksCommand(w.app);
  EXPECT_NE(w.List().find("<p><b>Addresses: 20001</b><p>"), std::string::npos);
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].caption, "Surfkeep Result");
  EXPECT_EQ(w.ui.boxes[0].text,
            "20001 addresses in output list BOOKLIST.HTM.\r\n\r\nSend the list to Navigator now ? "
            "\r\n(Click No to Copy address to clipboard!)");
  EXPECT_EQ(w.clipboard.GetText(), kListUrl);
}

TEST(ScanBookmarksCommandTest, FullDiskIsReportedAsIoErrorWithoutTheQuestion) {
  ListHandOverWorld w;
  w.WriteBookmarks(kTwoBookmarks);
  // The limit stops files from growing, so the bookmark file must be written before this line.
  testing_support::ScopedLimit full_disk(RLIMIT_FSIZE, 0);
  // Starts as true so that the check below also fails if the command throws nothing.
  bool wait_visible_at_error = true;
  shell::RunCommand(w.app, [&] {
    try {
      ScanBookmarksCommand(w.app);
    } catch (...) {
      wait_visible_at_error = w.app.wait.Visible;
      // Passes the same exception on to RunCommand, which is expected to show it as the error box.
      throw;
    }
  });
  // The command itself takes the progress window away before the error is shown.
  EXPECT_FALSE(wait_visible_at_error);
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].text, "I/O error 112");
  EXPECT_EQ(w.ui.boxes[0].caption, "Surfkeep");
  EXPECT_EQ(w.clipboard.Writes(), 0);
  EXPECT_TRUE(w.starter.calls.empty());
}

}  // namespace
