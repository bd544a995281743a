// The output page and its fatal write check.
#include "pages/output_page.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

#include "support/host_limits.h"
#include "support/test_world.h"
#include "win/paths/env.h"

namespace {

using testing_support::TestWorld;

// File names are checked on the host's own paths at the end, because a DOS name finds a page in
// whatever case it is stored: the text written as CACHE.HTM is read back below as Cache.Htm.
TEST(OutputPage, WritesExactlyAndCreatesNewPagesInLowerCase) {
  TestWorld w;
  pages::OutputPage page(w.app);
  ASSERT_EQ(page.Open("C:\\SURFKEEP\\CACHE.HTM"), 0);
  page.WriteOrFail("<HTML>\r\n");
  // Flushed at once, into the page's temporary beside it: the page itself
  // appears whole at Close.
  EXPECT_FALSE(w.Exists("C:\\SURFKEEP\\CACHE.HTM"));
  EXPECT_EQ(w.Names("C:\\SURFKEEP").size(), 1u);
  // The text is 6 characters plus CR and LF, so 8 bytes on disk show that the line end is written
  // as given and nothing is held back in a buffer.
  EXPECT_EQ(std::filesystem::file_size(w.Host("C:\\SURFKEEP\\") / *w.Names("C:\\SURFKEEP").begin()),
            8u);
  // An empty write counts as a success: it adds no bytes and does not set off the fatal end.
  page.WriteOrFail("");
  page.WriteOrFail("x");
  page.Close();
  EXPECT_TRUE(std::filesystem::exists(w.prefix() / "drive_c/SURFKEEP/cache.htm"));
  EXPECT_FALSE(std::filesystem::exists(w.prefix() / "drive_c/SURFKEEP/CACHE.HTM"));
  EXPECT_EQ(w.ReadFile("c:\\surfkeep\\Cache.Htm"), "<HTML>\r\nx");

  // A page already there under another spelling is emptied and takes the
  // lower-case name, so that the links between the pages reach it.
  w.WriteFile("C:\\SURFKEEP\\SAVED.HTM", "old text");
  // The same object is opened again after Close, so one OutputPage can write several pages in
  // turn.
  ASSERT_EQ(page.Open("C:\\SURFKEEP\\SAVED.HTM"), 0);
  page.WriteOrFail("new");
  page.Close();
  EXPECT_EQ(w.ReadFile("C:\\SURFKEEP\\SAVED.HTM"), "new");
  EXPECT_TRUE(std::filesystem::exists(w.prefix() / "drive_c/SURFKEEP/saved.htm"));
  EXPECT_FALSE(std::filesystem::exists(w.prefix() / "drive_c/SURFKEEP/SAVED.HTM"));

  // Only the last part of the path is lowered; the folder keeps its spelling.
  EXPECT_EQ(pages::LowerCasePageName("C:\\SURFKEEP\\BOOKLIST.HTM"), "C:\\SURFKEEP\\booklist.htm");
  EXPECT_NE(page.Open("C:\\NO\\SUCH\\DIR\\CACHE.HTM"), 0);
}

TEST(OutputPage, AFullDiskEndsTheProgramWithTheBox) {
  TestWorld w;
  pages::OutputPage page(w.app);
  w.WriteFile("C:\\SURFKEEP\\cache.htm", "the last good page");
  ASSERT_EQ(page.Open("C:\\SURFKEEP\\CACHE.HTM"), 0);
  page.WriteOrFail("<HTML>\r\n");
  try {
    // The limit is 10 bytes per file. 8 are already written, so the next 8 would need 16 and
    // cannot all fit. The limit ends with the try block, before the checks below.
    testing_support::ScopedLimit full_disk(RLIMIT_FSIZE, 10);
    page.WriteOrFail("<BODY>\r\n");
    FAIL() << "the write did not end the program";
  } catch (const shell::ProgramEnded& e) {
    EXPECT_EQ(e.code, 1);
  }
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].text, "Unable to write index. Disk full ?");
  EXPECT_EQ(w.ui.boxes[0].caption, "Surfkeep ERROR");
  // The old page stays whole, and the fatal end took its temporary away.
  EXPECT_EQ(w.ReadFile("C:\\SURFKEEP\\cache.htm"), "the last good page");
  // The page object is still alive here, so the temporary was removed by the fatal end itself and
  // not by the destructor.
  EXPECT_EQ(w.Names("C:\\SURFKEEP"), std::set<std::string>{"cache.htm"});
}

TEST(OutputPage, APlantedLinkIsReplacedNotWrittenThrough) {
  TestWorld w;
  pages::OutputPage page(w.app);
  const std::filesystem::path victim = w.prefix() / "victim";
  w.WriteFile("Z:" + victim.string(), "untouched");
  std::filesystem::create_symlink(victim, w.Host("C:\\SURFKEEP\\") / "cache.htm");
  ASSERT_EQ(page.Open("C:\\SURFKEEP\\CACHE.HTM"), 0);
  page.WriteOrFail("page");
  page.Close();
  // Reading the page would give the same text through a link, so the entry itself is examined:
  // is_symlink does not follow it.
  EXPECT_FALSE(std::filesystem::is_symlink(w.Host("C:\\SURFKEEP\\cache.htm")));
  EXPECT_EQ(w.ReadFile("C:\\SURFKEEP\\cache.htm"), "page");
  EXPECT_EQ(w.ReadFile("Z:" + victim.string()), "untouched");
}

TEST(OutputPage, ConcurrentWritersNeverMixTheirPages) {
  // Two program objects on one prefix write the same page at once, piece by
  // piece, round after round, while it is read: every read and the page at
  // the end are one writer's whole page.
  struct Writer {
    Writer(const std::filesystem::path& prefix, char mark)
        : env(prefix), app(env, ui, clipboard), mark(mark) {
      app.terminate = [](int code) { throw shell::ProgramEnded{code}; };
      app.ProgramDir = "C:\\SURFKEEP\\";
    }
    // The text that one Write leaves behind: 50 lines of 100 marks with CR and LF, 5100 bytes. It
    // must be built from the same pieces as in Write, since reads are compared with it whole.
    std::string Page() const {
      std::string page;
      for (int i = 0; i < 50; ++i) page += std::string(100, mark) + "\r\n";
      return page;
    }
    void Write() {
      pages::OutputPage page(app);
      // A failed ASSERT returns from this Write only; the writer's later rounds still run.
      ASSERT_EQ(page.Open("C:\\SURFKEEP\\CACHE.HTM"), 0);
      for (int i = 0; i < 50; ++i) page.WriteOrFail(std::string(100, mark) + "\r\n");
      page.Close();
    }
    // Members are constructed in the order declared, so env, ui and clipboard must stay above app,
    // which is built from them.
    win::Env env;
    testing_support::RecorderUi ui;
    win::MemoryClipboard clipboard;
    shell::App app;
    char mark;
  };
  TestWorld w;
  Writer a(w.prefix(), 'a'), b(w.prefix(), 'b');
  const std::set<std::string> whole = {a.Page(), b.Page()};
  // One page is in place before the threads start; otherwise an early read could find no page and
  // be counted as mixed.
  a.Write();
  std::atomic<int> running{2};
  auto rounds = [&running](Writer* writer) {
    for (int round = 0; round < 100; ++round) writer->Write();
    --running;
  };
  std::thread ta(rounds, &a), tb(rounds, &b);
  int reads = 0, mixed = 0;
  // The second condition makes sure of at least one read even if both writers finish before the
  // loop is reached.
  while (running > 0 || reads == 0) {
    ++reads;
    if (whole.count(w.ReadFile("C:\\SURFKEEP\\CACHE.HTM")) == 0) ++mixed;
  }
  // A zero in running only says that the rounds are over. The joins must come before the final
  // checks, and before the locals that the threads use go away.
  ta.join();
  tb.join();
  EXPECT_EQ(mixed, 0) << "of " << reads << " reads";
  EXPECT_EQ(whole.count(w.ReadFile("C:\\SURFKEEP\\CACHE.HTM")), 1u);
  EXPECT_EQ(w.Names("C:\\SURFKEEP"), std::set<std::string>{"cache.htm"});
  EXPECT_TRUE(a.ui.boxes.empty());
  EXPECT_TRUE(b.ui.boxes.empty());
}

TEST(OutputPage, AReadOnlyPageIsRefusedAndKept) {
  TestWorld w;
  pages::OutputPage page(w.app);
  const auto host = w.WriteFile("C:\\SURFKEEP\\cache.htm", "read-only page");
  // On the host, replacing a file takes write permission on its folder, not on the file, so the
  // refusal has to come from Open looking at the page's own permissions.
  std::filesystem::permissions(host, std::filesystem::perms::owner_read);
  EXPECT_EQ(page.Open("C:\\SURFKEEP\\CACHE.HTM"), 5);
  EXPECT_FALSE(page.IsOpen());
  EXPECT_EQ(w.ReadFile("C:\\SURFKEEP\\cache.htm"), "read-only page");
  EXPECT_EQ(w.Names("C:\\SURFKEEP"), std::set<std::string>{"cache.htm"});
}

TEST(OutputPage, WritingWithNoPageOpenEndsTheProgramToo) {
  TestWorld w;
  pages::OutputPage page(w.app);
  // With no page open the write counts as failed and ends the same way as on a full disk: first
  // the box, then ProgramEnded.
  EXPECT_THROW(page.WriteOrFail("x"), shell::ProgramEnded);
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].text, "Unable to write index. Disk full ?");
}

}  // namespace
