// Transfers of single entries and the block copy underneath.
#include "saving/transfer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "save_world.h"
#include "support/host_limits.h"

namespace saving {
namespace {

using saving_test::kCacheDir;
using saving_test::kLocalDir;
using saving_test::SaveWorld;

TEST(BlockCopyTest, CopiesEveryByteAndCounts) {
  SaveWorld w;
  std::string bytes;
  for (int i = 0; i < 40000; ++i) bytes += static_cast<char>(i * 7);
  w.WriteFile("C:\\IN.BIN", bytes);
  w.run->Save.TransferredBytes = 5;
  EXPECT_EQ(BlockCopy(w.app, *w.run, "C:\\IN.BIN", "C:\\OUT.BIN"), kCopyDone);
  EXPECT_EQ(w.ReadFile("C:\\OUT.BIN"), bytes);
  EXPECT_EQ(w.run->Save.TransferredBytes, 40005);
  // An existing destination is emptied first, but one made for a new name
  // must not exist; neither writes through a symbolic link planted there.
  w.WriteFile("C:\\EMPTY", "");
  EXPECT_EQ(BlockCopy(w.app, *w.run, "C:\\EMPTY", "C:\\OUT.BIN", CopyTarget::kNewName),
            kCopyDestinationFailed);
  EXPECT_EQ(w.ReadFile("C:\\OUT.BIN"), bytes);
  EXPECT_EQ(BlockCopy(w.app, *w.run, "C:\\EMPTY", "C:\\OUT.BIN"), kCopyDone);
  EXPECT_EQ(w.ReadFile("C:\\OUT.BIN"), "");
  w.WriteFile("C:\\VICTIM.TXT", "keep");
  const std::filesystem::path root = w.Host("C:\\");
  std::filesystem::create_symlink(root / "VICTIM.TXT", root / "LINK.BIN");
  std::filesystem::create_symlink(root / "NOT-YET.TXT", root / "DANGLING.BIN");
  for (CopyTarget target : {CopyTarget::kReplace, CopyTarget::kNewName}) {
    EXPECT_EQ(BlockCopy(w.app, *w.run, "C:\\IN.BIN", "C:\\LINK.BIN", target),
              kCopyDestinationFailed);
    EXPECT_EQ(BlockCopy(w.app, *w.run, "C:\\IN.BIN", "C:\\DANGLING.BIN", target),
              kCopyDestinationFailed);
  }
  EXPECT_EQ(w.ReadFile("C:\\VICTIM.TXT"), "keep");
  EXPECT_FALSE(std::filesystem::exists(root / "NOT-YET.TXT"));
  EXPECT_EQ(BlockCopy(w.app, *w.run, "C:\\MISSING", "C:\\OUT2.BIN"), kCopySourceFailed);
  EXPECT_FALSE(w.Exists("C:\\OUT2.BIN"));
  EXPECT_EQ(BlockCopy(w.app, *w.run, "C:\\IN.BIN", "C:\\NO\\SUCH\\OUT"), kCopyDestinationFailed);
}

// Sizes at the edges of the 16384-byte blocks copy whole; the head is the
// first block read.
TEST(BlockCopyTest, SizesAtBlockEdgesCopyWholeWithTheirHead) {
  SaveWorld w;
  for (size_t size : {0, 1, 16383, 16384, 16385, 32768, 40000}) {
    std::string bytes;
    for (size_t i = 0; i < size; ++i) bytes += static_cast<char>('a' + i % 23);
    w.WriteFile("C:\\IN.BIN", bytes);
    w.run->Save.TransferredBytes = 0;
    std::string head = "stale";
    EXPECT_EQ(BlockCopy(w.app, *w.run, "C:\\IN.BIN", "C:\\OUT.BIN", CopyTarget::kReplace, &head),
              kCopyDone);
    EXPECT_EQ(w.ReadFile("C:\\OUT.BIN"), bytes) << size;
    EXPECT_EQ(w.run->Save.TransferredBytes, static_cast<long>(size));
    EXPECT_EQ(head, bytes.substr(0, 16384)) << size;
  }
}

// A file size limit stands in for a full disk: writes past it fail. Exits 0
// when the copy fails with 101 and counts the 20000 bytes that were written.
void CopyOntoFullDisk() {
  SaveWorld w;
  w.WriteFile("C:\\IN.BIN", std::string(50000, 'q'));
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit = {20000, 20000};
  setrlimit(RLIMIT_FSIZE, &limit);
  const int code = BlockCopy(w.app, *w.run, "C:\\IN.BIN", "C:\\OUT.BIN");
  _exit(code == kCopyDestinationFailed && w.run->Save.TransferredBytes == 20000 ? 0 : 9);
}

TEST(BlockCopyTest, FullDiskCountsThePartOfTheBlockThatWasWritten) {
  // The copy runs in a child process because the lowered hard limit would otherwise stay in force
  // for the tests that follow.
  EXPECT_EXIT(CopyOntoFullDisk(), testing::ExitedWithCode(0), "");
}

TEST(TransferEntryTest, StatesCountersAndTrace) {
  SaveWorld w;
  w.run->Letters.Flags.Trace = true;
  const int page = w.AddPage("http://s.org/a/page.html", "<p>hi");
  const int gone = w.Add("http://s.org/gone.gif", "image/gif", nullptr);
  const int again = w.AddPage("http://t.org/page.htm", "");
  TransferEntry(w.app, *w.run, w.table, page);
  TransferEntry(w.app, *w.run, w.table, gone);
  TransferEntry(w.app, *w.run, w.table, again);
  EXPECT_EQ(w.table[page].save_state.str(), "-page.htm");
  EXPECT_EQ(w.Local(page), "<p>hi");
  EXPECT_EQ(w.table[gone].save_state.str(), "?");
  EXPECT_EQ(w.table[again].save_state.str(), "-page0b.htm");
  EXPECT_EQ(w.Local(again), "");  // an empty page is a transfer too
  EXPECT_EQ(w.run->Save.TransferredFiles, 2);
  EXPECT_EQ(w.run->Save.TransferredBytes, 5);
  const std::string trace = w.TraceText();
  EXPECT_NE(trace.find("\r\n[t]" + std::string(26, ' ') +
                       "http://s.org/a/page.html ---> page.htm "
                       "\r\nC:\\NETSCAPE\\CACHE\\M0100001.X -copy-> C:\\SURFKEEP\\LOCAL.H\\page.htm"
                       "\r\n\x10"),
            std::string::npos)
      << trace;
  EXPECT_NE(trace.find("\r\nERROR in transfer: M0100002.X\x07\r\n"), std::string::npos);
}

TEST(TransferEntryTest, CacheNamesThatLeaveTheCacheAreNotRead) {
  SaveWorld w;
  w.WriteFile("C:\\NETSCAPE\\SECRET.TXT", "secret");
  for (const char* name : {"..\\SECRET.TXT", "../SECRET.TXT", "C:SECRET.TXT", ".."}) {
    const int i = w.Add("http://s.org/" + std::string(name), "text/plain", nullptr, name);
    TransferEntry(w.app, *w.run, w.table, i);
    EXPECT_EQ(w.table[i].save_state.str(), "?") << name;
  }
  EXPECT_EQ(w.run->Save.TransferredFiles, 0);
}

// The fatal box says why: "Disk full ?" only where the disk is full.
TEST(TransferEntryTest, UnwritableDestinationEndsWithTheFatalBoxThatSaysWhy) {
  {
    SaveWorld w;
    const int i = w.AddPage("http://s.org/p.htm", "x");
    w.run->Save.LocalDir = "C:\\NO\\SUCH.H";
    EXPECT_THROW(TransferEntry(w.app, *w.run, w.table, i), shell::ProgramEnded);
    ASSERT_EQ(w.ui.boxes.size(), 1u);
    EXPECT_EQ(w.ui.boxes[0].text,
              "Unable to write file: p.htm\r\n\r\nThe local directory is not there");
    EXPECT_EQ(w.table[i].save_state.str(), "?");
  }
  {
    SaveWorld w;
    const int i = w.AddPage("http://s.org/p.htm", "x");
    {
      testing_support::ScopedLimit full_disk(RLIMIT_FSIZE, 0);
      EXPECT_THROW(TransferEntry(w.app, *w.run, w.table, i), shell::ProgramEnded);
    }
    ASSERT_EQ(w.ui.boxes.size(), 1u);
    EXPECT_EQ(w.ui.boxes[0].text, "Unable to write file: p.htm\r\n\r\nDisk full ?");
  }
}

// A copy that fails part way (here on a disk that fills up) leaves no
// cut-off file in the local folder.
TEST(TransferEntryTest, ACopyThatFailsPartWayLeavesNoFileBehind) {
  SaveWorld w;
  const int i = w.AddPage("http://s.org/p.htm", std::string(50000, 'x'));
  {
    testing_support::ScopedLimit full_disk(RLIMIT_FSIZE, 20000);
    EXPECT_THROW(TransferEntry(w.app, *w.run, w.table, i), shell::ProgramEnded);
  }
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].text, "Unable to write file: p.htm\r\n\r\nDisk full ?");
  EXPECT_FALSE(w.Exists(std::string(kLocalDir) + "\\p.htm"));
}

// Whatever holds a name, a link to nothing included, takes it: the file gets
// the next free name and the entry in the way stays.
TEST(TransferEntryTest, AnyEntryUnderTheNameTakesIt) {
  SaveWorld w;
  const std::filesystem::path local = w.Host(kLocalDir);
  std::filesystem::create_symlink(local / "gone.htm", local / "p.htm");
  std::filesystem::create_directory(local / "p0b.htm");
  w.WriteFile(std::string(kLocalDir) + "\\target.htm", "t");
  std::filesystem::create_symlink(local / "target.htm", local / "p0c.htm");
  ASSERT_EQ(::mkfifo((local / "p0d.htm").c_str(), 0600), 0);
  const int i = w.AddPage("http://s.org/p.htm", "x");
  TransferEntry(w.app, *w.run, w.table, i);
  EXPECT_EQ(w.table[i].save_state.str(), "-p0e.htm");
  EXPECT_TRUE(w.ui.boxes.empty());
  EXPECT_TRUE(std::filesystem::is_symlink(local / "p.htm"));
  EXPECT_FALSE(std::filesystem::exists(local / "gone.htm"));
  EXPECT_EQ(w.ReadFile(std::string(kLocalDir) + "\\target.htm"), "t");
}

}  // namespace
}  // namespace saving
