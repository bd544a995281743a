// The scan command from end to end on a real folder tree: the result codes,
// what is written, the boxes, the trace and the hand-over of the page.
#include "cacheindex/scan_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/messages.h"
#include "support/dde_fake.h"
#include "support/device_nodes.h"
#include "support/navigator_world.h"
#include "support/program_start_fake.h"
#include "win/files/binary_file.h"
#include "win/stores/registry.h"

namespace {

using nav_world::NavigatorWorld;

TEST(RunScanTest, MissingCacheIndexGivesMinus3AndWritesNothing) {
  NavigatorWorld w;
  // The run is made without any Navigator files, so there is no FAT.DB to open.
  w.MakeRun("");
  w.CaptureTrace();
  // The "!" in the first argument turns the trace on. It also goes in front of the run's letters,
  // as the last check shows.
  w.app.cmdline.args[0] = "!";
  int result = 0;
  w.RunScan("hfgtasnb", result);
  EXPECT_EQ(result, -3);
  EXPECT_FALSE(w.Exists(nav_world::kPagePath));
  // The message and the path follow each other without a space, and the trace is compared as it
  // stands.
  EXPECT_EQ(w.TraceText(), "unable to find inputC:\\NETSCAPE\\CACHE\\FAT.DB\r\n");
  EXPECT_EQ(w.run->NavigatorDir, "C:\\NETSCAPE\\");
  EXPECT_EQ(w.run->Letters.Text, "!HFGTASNB");
}

TEST(RunScanTest, UnwritablePageGivesMinus2AndClosesTheCacheIndex) {
  NavigatorWorld w;
  w.MakeRun("");
  w.WriteNavigator(NavigatorWorld::Pages(2));
  // A folder where the page should be: it cannot be created, not even by root.
  std::filesystem::create_directories(w.Host("C:\\SURFKEEP\\cache.htm"));
  // The folder is spelled in lower case while the trace names CACHE.HTM. The run has to match
  // names without regard to case, or it would create a second entry beside the folder on a
  // case-sensitive disk.
  w.CaptureTrace();
  w.app.cmdline.args[0] = "!";
  int result = 0;
  w.RunScan("hfgtasnb", result);
  EXPECT_EQ(result, -2);
  // The trace below shows that the index was opened before the page was tried, so this way out has
  // an open file to close.
  EXPECT_FALSE(w.run->FatFile().IsOpen());
  EXPECT_EQ(
      w.TraceText(),
      "\r\nC:\\NETSCAPE\\CACHE\\FAT.DB\r\nUnable to open output: C:\\SURFKEEP\\CACHE.HTM\r\n");
}

TEST(RunScanTest, CountsThePagesAndTracesTheOptions) {
  NavigatorWorld w;
  w.MakeRun("");
  w.WriteNavigator(NavigatorWorld::Pages(3));
  w.CaptureTrace();
  w.app.cmdline.args[0] = "!";
  int result = 0;
  w.RunScan("hfgtasnb", result);
  // A result that is not negative is the number of addresses listed; the negative ones are the
  // failure codes.
  EXPECT_EQ(result, 3);
  EXPECT_FALSE(w.run->FatFile().IsOpen());
  EXPECT_EQ(w.run->FatDateText, "6/1/1998");
  std::string trace = w.TraceText();
  // rfind with position 0 looks only at the very start, so this tests for a prefix. The middle of
  // the trace is left open because it holds the progress characters.
  EXPECT_EQ(trace.rfind("\r\nC:\\NETSCAPE\\CACHE\\FAT.DB\r\n", 0), 0u) << trace;
  // The scanner's progress characters, then a line end and the options line.
  EXPECT_TRUE(trace.ends_with("=\r\nOptions: !HFGTASNB\r\n")) << trace;
  std::string page = w.ReadFile(nav_world::kPagePath);
  EXPECT_NE(page.find("<p><b>Addresses: 3,  On date: 6/1/1998,"), std::string::npos);
  EXPECT_NE(page.find("http://www0.example.org/page2.html"), std::string::npos);
}

// The same steps as above without the "!" argument: capturing is on, yet nothing may arrive.
TEST(RunScanTest, UntracedRunWritesNoTrace) {
  NavigatorWorld w;
  w.MakeRun("");
  w.WriteNavigator(NavigatorWorld::Pages(1));
  w.CaptureTrace();
  int result = 0;
  w.RunScan("hfgtasnb", result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(w.TraceText(), "");
}

TEST(ScanCommandTest, EmptyCacheShowsTheInfoBoxAndLeavesACompletePage) {
  NavigatorWorld w;
  w.MakeRun("");
  navfixture::Profile p = NavigatorWorld::Pages(2);
  p.cache_files.clear();  // records whose cache files are gone pass no filter
  w.WriteNavigator(p);
  w.ScanCommand(true, "hfgtasnb");
  // A count of 0 gets this box in place of the question about handing the page over, so no answer
  // has to be prepared.
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].caption, "Surfkeep Information");
  EXPECT_EQ(w.ui.boxes[0].text,
            "OUTPUT IS EMPTY:\r\n Cache was cleared, or No addresses found for those Filtering / "
            "Save page options!");
  std::string page = w.ReadFile(nav_world::kPagePath);
  EXPECT_EQ(page.rfind("<HTML>\r\n", 0), 0u);
  EXPECT_NE(page.find("<p><b>Addresses: 0,"), std::string::npos);
  // Even without an address the page must be closed properly, not left off after its heading.
  EXPECT_TRUE(page.ends_with("</BODY>\r\n</HTML>\r\n"));
  // The progress window is shown first and hidden last, with the painting between the two.
  EXPECT_EQ(w.ui.progress.front(), "show");
  EXPECT_EQ(w.ui.progress.back(), "hide");
  EXPECT_NE(std::find(w.ui.progress.begin(), w.ui.progress.end(), "paint|making cache index|"),
            w.ui.progress.end());
}

TEST(ScanCommandTest, FailuresBeforeTheScanShowTheirErrorBox) {
  NavigatorWorld w;
  w.MakeRun("");
  // No Navigator files exist yet, so this first run ends with -3.
  w.ScanCommand(true, "hfgtasnb");
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].caption, "Surfkeep Error");
  EXPECT_EQ(w.ui.boxes[0].text, "INPUT FILE NOT FOUND ! \r\n\r\nCheck Options/ Configure !");
  EXPECT_EQ(w.ui.progress.back(), "hide");

  // The same world goes on, now with an index but with a folder in place of the page. Its boxes
  // add up, which is why the second message is at index 1.
  w.WriteNavigator(NavigatorWorld::Pages(1));
  std::filesystem::create_directories(w.Host("C:\\SURFKEEP\\CACHE.HTM"));
  w.ScanCommand(true, "hfgtasnb");
  ASSERT_EQ(w.ui.boxes.size(), 2u);
  EXPECT_EQ(w.ui.boxes[1].text, "Unable to write output file!");
}

// A device, FIFO or socket under the page's name stays as it is, not renamed
// to the page's spelling either; the run ends as for any page that cannot be
// written.
TEST(ScanCommandTest, SpecialFileInPlaceOfThePageStaysAndTheRunSaysSo) {
  NavigatorWorld w;
  w.WriteNavigator(NavigatorWorld::Pages(1));
  std::string skipped;
  const std::filesystem::path folder = w.Host("C:\\SURFKEEP");
  // Kinds that cannot be made on this machine are named in skipped and left out of the loop, so
  // the others are still tested.
  for (testing_support::Special kind : testing_support::SpecialKinds(folder, &skipped)) {
    SCOPED_TRACE(testing_support::SpecialName(kind));
    const std::filesystem::path node = folder / "CACHE.HTM";
    ASSERT_TRUE(testing_support::MakeSpecial(kind, node));
    // The identity is taken before the run, so a node that was deleted and made anew under the
    // same name would be noticed too.
    const testing_support::NodeId before = testing_support::NodeOf(node);
    // The world serves all rounds, so the boxes of the round before must go or the count of one
    // would fail.
    w.ui.boxes.clear();
    w.ScanCommand(true, "hfgtasnb");
    ASSERT_EQ(w.ui.boxes.size(), 1u);
    EXPECT_EQ(w.ui.boxes[0].text, "Unable to write output file!");
    EXPECT_EQ(testing_support::NodeOf(node), before);
    // Finds a rename to the page's own lower-case spelling, which would keep the node's identity.
    EXPECT_FALSE(std::filesystem::exists(folder / "cache.htm"));
    // Frees the name for the next kind of node.
    std::filesystem::remove(node);
  }
  // Comes last, so the kinds that could be made have been checked before the test counts as
  // skipped; a failure among them still counts as a failure.
  if (!skipped.empty()) GTEST_SKIP() << "not made here (mknod needs root): " << skipped;
}

// The text starts with a count of one digit. The test for a large count depends on this: it cuts
// off the first character and puts its own number there.
constexpr const char* kResultQuestion =
    "2 addresses found and listed in CACHE.HTM.\r\n\r\nSet Navigator Network/Advanced "
    "Preferences:\r\nCache | Verify documents = NEVER\r\n\r\nSend the index to Navigator now to "
    "surf off-line? \r\n(Click No to Copy address to clipboard!)";

TEST(ScanCommandTest, NoPutsTheFileUrlOnTheClipboard) {
  NavigatorWorld w;
  w.MakeRun("");
  w.WriteNavigator(NavigatorWorld::Pages(2));
  w.ui.answers = {shell::IdNo};
  w.ScanCommand(true, "hfgtasnb");
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].caption, "Surfkeep Result");
  EXPECT_EQ(w.ui.boxes[0].icon, shell::Icon::Information);
  EXPECT_EQ(w.ui.boxes[0].buttons, shell::Buttons::YesNoCancel);
  EXPECT_EQ(w.ui.boxes[0].text, kResultQuestion);
  EXPECT_EQ(w.clipboard.GetText(), nav_world::kPageUrl);
  EXPECT_TRUE(w.starter.calls.empty());
  // CheckServer gives -1 as long as the cache check was not touched; after a Yes it gives 2.
  EXPECT_EQ(w.CheckServer(), -1);
  EXPECT_FALSE(w.app.navigator.VerifyChanged);
}

TEST(ScanCommandTest, CancelDoesNothingMore) {
  NavigatorWorld w;
  w.MakeRun("");
  w.WriteNavigator(NavigatorWorld::Pages(2));
  w.ui.answers = {shell::IdCancel};
  w.ScanCommand(true, "hfgtasnb");
  EXPECT_EQ(w.ui.boxes.size(), 1u);
  // Counts writes instead of reading the text, so that even writing an empty text would be
  // noticed.
  EXPECT_EQ(w.clipboard.Writes(), 0);
  EXPECT_TRUE(w.starter.calls.empty());
  EXPECT_TRUE(w.dde.calls.empty());
  EXPECT_EQ(w.CheckServer(), -1);
}

TEST(ScanCommandTest, YesSwitchesTheCacheCheckOffThenHandsThePageOver) {
  struct Case {
    const char* options;
    bool dde;
  };
  for (Case c : {Case{"hfgtasnb", false}, Case{"hfgtasnby", true}}) {
    SCOPED_TRACE(c.options);
    NavigatorWorld w;
    w.MakeRun("");
    w.WriteNavigator(NavigatorWorld::Pages(2));
    w.app.settings.OptionString = c.options;
    // The DDE service is there in both cases, so only the letter y decides the way. Without it the
    // program is started and no connection is even tried.
    w.dde.services = {"Netscape"};
    w.ui.answers = {shell::IdYes};
    w.ScanCommand(true, c.options);
    EXPECT_EQ(w.CheckServer(), 2);
    EXPECT_TRUE(w.app.navigator.VerifyChanged);
    // The value 2 must reach the preferences file itself, not just the program's own state.
    EXPECT_NE(w.ReadFile("C:\\NETSCAPE\\prefs.js").find("check_doc_frequency\", 2)"),
              std::string::npos);
    if (c.dde) {
      EXPECT_TRUE(w.starter.calls.empty());
      ASSERT_EQ(w.dde.Count("request"), 1);
    } else {
      ASSERT_EQ(w.starter.calls.size(), 1u);
      EXPECT_EQ(w.starter.calls[0].command_line,
                std::string(nav_world::kNavigatorExe) + " " + nav_world::kPageUrl);
      EXPECT_EQ(w.dde.Count("connect"), 0);
    }
    EXPECT_EQ(w.clipboard.Writes(), 0);
  }
}

TEST(ReportScanResultTest, EachResultGetsItsMessage) {
  struct Case {
    int result;
    const char* caption;  // nullptr: nothing shown
    const char* text;
  };
  // The results -4 and -5 show nothing, and -7 adds the local directory to its message. The last
  // entry makes sure that a large count is not taken for an unknown code.
  const Case cases[] = {
      {-1, "Surfkeep Error", "INPUT FILE NOT ACCESSIBLE! "},
      {-2, "Surfkeep Error", "Unable to write output file!"},
      {-3, "Surfkeep Error", "INPUT FILE NOT FOUND ! \r\n\r\nCheck Options/ Configure !"},
      {-5, nullptr, nullptr},
      {-7, "Surfkeep Error", "Unable to create local directory: \r\n\r\nD:\\KEEP\\OLD.H"},
      {-255, "Surfkeep Error", "Error during processing!\r\n\r\nNot enough memory"},
      {-4, nullptr, nullptr},
      // Every count gets the result question, also one above 20000; its text
      // is the save steps' own.
      {20001, "Surfkeep Result", "20001 saved into D:\\KEEP\\OLD.H"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    // A fresh world for each case, so boxes of an earlier case cannot be counted here.
    NavigatorWorld w;
    w.MakeRun("");
    w.run->Save.LocalDir = "D:\\KEEP\\OLD.H";
    // The number in the text comes from the argument and the directory from the run, so the
    // expected box shows that both were passed on.
    w.saving.result_text = [](const cacheindex::ScanRun& run, int n) {
      return std::to_string(n) + " saved into " + run.Save.LocalDir;
    };
    // With false the run is a save and its text comes from the hook above; with true, as in the
    // next test, it is the question about the cache index.
    cacheindex::ReportScanResult(w.app, w.app.settings, false, *w.run, c.result, w.saving);
    if (c.caption == nullptr) {
      EXPECT_TRUE(w.ui.boxes.empty());
      continue;
    }
    ASSERT_EQ(w.ui.boxes.size(), 1u);
    EXPECT_EQ(w.ui.boxes[0].caption, c.caption);
    EXPECT_EQ(w.ui.boxes[0].text, c.text);
  }
}

// A cache index of more than 20000 addresses once wrote CACHE.HTM and then
// showed nothing: its count gets the question too, and the answers work.
TEST(ReportScanResultTest, CacheIndexAboveTwentyThousandAddressesIsOffered) {
  NavigatorWorld w;
  w.MakeRun("");
  w.ui.answers = {shell::IdNo};
  // The count is handed over directly, so no index of that size has to be built.
  cacheindex::ReportScanResult(w.app, w.app.settings, true, *w.run, 20001, w.saving);
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].caption, "Surfkeep Result");
  // Cuts the leading 2 off the question and puts 20001 in its place; the rest must be the same
  // word for word.
  EXPECT_EQ(w.ui.boxes[0].text, "20001" + std::string(kResultQuestion).substr(1));
  EXPECT_EQ(w.clipboard.GetText(), nav_world::kPageUrl);
}

TEST(ReportScanResultTest, TextsLongerThanTheBoxBufferAreShownWhole) {
  NavigatorWorld w;
  w.MakeRun("");
  // The directory has 3 + 400 + 2 = 405 characters and the message in front of it 38, so the text
  // is 443 long, well over 303. The check of its end shows that nothing was cut.
  w.run->Save.LocalDir = "C:\\" + std::string(400, 'D') + ".H";
  cacheindex::ReportScanResult(w.app, w.app.settings, false, *w.run, -7, w.saving);
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_GT(w.ui.boxes[0].text.size(), 303u);
  EXPECT_TRUE(w.ui.boxes[0].text.ends_with(w.run->Save.LocalDir));
}

// A save request (run letter L): the save steps form the local directory from
// the requested name, then prepare the directory they formed; its failure
// ends the run before the scan, and the box names it.
TEST(RunScanTest, SaveRequestFormsThenPreparesTheLocalDirectory) {
  NavigatorWorld w;
  w.MakeRun("");
  std::vector<std::string> steps;
  // The formed name differs completely from the requested one, so the steps below show which of
  // the two was passed on.
  w.saving.form_local_dir = [&](const shell::Services&, const std::string& name) {
    steps.push_back("form " + name);
    return "X:\\FORMED.H";
  };
  w.saving.prepare_local_dir = [&](shell::Services&, cacheindex::ScanRun& run,
                                   const std::string& dir) {
    // Notes the directory twice, from the argument and from the run. Both being X:\FORMED.H shows
    // that the run's own field is set before this step is called.
    steps.push_back("prepare " + dir + " " + run.Save.LocalDir);
    return static_cast<int>(cacheindex::kScanNoLocalDir);
  };
  w.WriteNavigator(NavigatorWorld::Pages(1));
  w.order.DirName = "D:\\KEEP\\OLD.PAGES";
  w.order.Address = "http://www0";
  w.CaptureTrace();
  w.app.cmdline.args[0] = "!";
  w.ScanCommand(false, "hfgtasnbl");
  EXPECT_EQ(steps, (std::vector<std::string>{"form D:\\KEEP\\OLD.PAGES",
                                             "prepare X:\\FORMED.H X:\\FORMED.H"}));
  // The address typed in lower case is kept in upper case.
  EXPECT_EQ(w.run->Save.SaveAddress, "HTTP://WWW0");
  EXPECT_FALSE(w.run->FatFile().IsOpen());
  EXPECT_FALSE(w.Exists(nav_world::kPagePath));
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].text, "Unable to create local directory: \r\n\r\nX:\\FORMED.H");
  EXPECT_TRUE(w.TraceText().ends_with("Unable to create directory: X:\\FORMED.H\r\n"))
      << w.TraceText();
}

TEST(RunScanTest, ArgumentsThreeAndFourReplaceAddressAndDirectory) {
  NavigatorWorld w;
  w.MakeRun("");
  w.WriteNavigator(NavigatorWorld::Pages(1));
  // Arguments count from 1, so the address is args[2] and the directory args[3]. They win over the
  // typed address below, and the "/" leaves the Navigator folder as it was.
  w.app.cmdline.args = {"l", "/", "http://www1", "D:\\OTHER"};
  w.order.Address = "typed";
  w.saving.form_local_dir = [](const shell::Services&, const std::string& name) {
    return name + ".H";
  };
  w.saving.prepare_local_dir = [](shell::Services&, cacheindex::ScanRun&, const std::string&) {
    return static_cast<int>(cacheindex::kScanDeclined);
  };
  int result = 0;
  // Argument 1 makes even the cache index command a save request.
  w.RunScan("hfgtasnb", result);
  // The value of kScanDeclined comes back unchanged from the prepare step, and no scan follows.
  EXPECT_EQ(result, -5);
  EXPECT_EQ(w.run->Save.SaveAddress, "HTTP://WWW1");
  EXPECT_EQ(w.run->Save.LocalDir, "D:\\OTHER.H");
  EXPECT_EQ(w.run->NavigatorDir, "C:\\NETSCAPE\\");
  EXPECT_FALSE(w.run->FatFile().IsOpen());
}

TEST(RunScanTest, SaveRequestWithoutTheSavingStepsEndsSilently) {
  NavigatorWorld w;
  w.MakeRun("");
  w.WriteNavigator(NavigatorWorld::Pages(1));
  // The index is there and has a page, and still the letter l without any saving steps set ends
  // the run: no box, no page, and the index closed.
  w.ScanCommand(false, "hfgtasnbl");
  EXPECT_TRUE(w.ui.boxes.empty());
  EXPECT_FALSE(w.run->FatFile().IsOpen());
  EXPECT_FALSE(w.Exists(nav_world::kPagePath));
}

}  // namespace
