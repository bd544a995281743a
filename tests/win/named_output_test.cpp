// Outputs the user names: a regular file (or a missing name) is written whole,
// anything else that takes bytes is written into as it is and stays what it
// is; what cannot take them is refused with its reason.
#include "win/files/named_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/device_nodes.h"
#include "support/test_world.h"
#include "win/files/errors.h"

namespace fs = std::filesystem;

namespace {

using testing_support::MakeSpecial;
using testing_support::NodeOf;
using testing_support::Special;
using testing_support::TempDir;

constexpr const char* kText = "file:///C|/SURFKEEP/CACHE.HTM";

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a descriptor has to read now (it is non-blocking).
std::string Drain(int fd) {
  std::string got;
  char buffer[256];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) got.append(buffer, static_cast<size_t>(n));
  return got;
}

TEST(NamedOutputTest, FilesAreWrittenWholeAndTheRestIsRefusedWithItsReason) {
  TempDir d;
  const fs::path old_file = d.path() / "old.txt";
  std::ofstream(old_file) << "an old and longer text than the new one";
  EXPECT_EQ(win::WriteNamedOutput(old_file, kText), 0);
  EXPECT_EQ(Slurp(old_file), kText);
  EXPECT_EQ(win::WriteNamedOutput(d.path() / "new.txt", kText), 0);
  EXPECT_EQ(Slurp(d.path() / "new.txt"), kText);

  ASSERT_TRUE(MakeSpecial(Special::kSocket, d.path() / "sock"));
  ASSERT_TRUE(MakeSpecial(Special::kFifo, d.path() / "fifo"));
  const fs::path read_only = d.path() / "ro.txt";
  std::ofstream(read_only) << "kept";
  ::chmod(read_only.c_str(), 0444);
  struct Case {
    fs::path target;
    const char* reason;
  };
  const Case cases[] = {
      {d.path(), "it is a folder"},
      {d.path() / "sock", "it is a socket"},
      {d.path() / "fifo", "it is a FIFO that no program reads"},
      {d.path() / "missing" / "clip.txt", "its folder does not exist"},
      {old_file / "clip.txt", "its folder does not exist"},
  };
  for (const Case& c : cases) {
    const testing_support::NodeId before = NodeOf(c.target);
    std::string problem;
    EXPECT_NE(win::WriteNamedOutput(c.target, kText, &problem), 0) << c.target;
    EXPECT_EQ(problem, c.target.string() + " cannot be written: " + c.reason);
    EXPECT_EQ(NodeOf(c.target), before) << c.target;
  }
  // A read-only file is refused as well (root may write anything: not asked).
  if (::geteuid() != 0) {
    std::string problem;
    EXPECT_EQ(win::WriteNamedOutput(read_only, kText, &problem), win::kAccessDenied);
    EXPECT_EQ(Slurp(read_only), "kept");
  }
  // Nothing was left beside them.
  for (const auto& e : fs::directory_iterator(d.path()))
    EXPECT_NE(e.path().filename().string().rfind(".~", 0), 0u) << e.path();
}

TEST(NamedOutputTest, FifosAndDevicesAreWrittenIntoAndStayWhatTheyAre) {
  TempDir d;
  // A FIFO with a reader gets the text, and stays a FIFO.
  const fs::path fifo = d.path() / "fifo";
  ASSERT_TRUE(MakeSpecial(Special::kFifo, fifo));
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  win::NamedOutput out;
  ASSERT_EQ(out.Open(fifo), 0) << out.Problem();
  EXPECT_TRUE(out.WritesInPlace());
  ASSERT_EQ(out.Write("file:///C|/"), 0);
  ASSERT_EQ(out.Write("SURFKEEP/CACHE.HTM"), 0);
  ASSERT_EQ(out.Commit(), 0);
  EXPECT_EQ(Drain(reader), kText);
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
  // A reader that went away: an error, not a signal that ends the program.
  ::close(reader);
  const int late = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_EQ(out.Open(fifo), 0);
  ::close(late);
  EXPECT_NE(out.Write(kText), 0);
  EXPECT_NE(out.Problem().find(" cannot be written: "), std::string::npos);

  // Device nodes with the numbers of the null and the full device, made here.
  std::string skipped;
  for (Special kind : {Special::kNullDevice, Special::kFullDevice}) {
    const fs::path node = d.path() / testing_support::SpecialName(kind);
    if (!MakeSpecial(kind, node)) {
      skipped += std::string(" ") + testing_support::SpecialName(kind);
      continue;
    }
    const testing_support::NodeId before = NodeOf(node);
    std::string problem;
    const int rc = win::WriteNamedOutput(node, kText, &problem);
    if (kind == Special::kNullDevice) {
      EXPECT_EQ(rc, 0) << problem;
    } else {
      EXPECT_EQ(rc, win::kDiskFull);
      EXPECT_EQ(problem, node.string() + " cannot be written: the disk is full");
    }
    EXPECT_EQ(NodeOf(node), before) << node;
    // Through a link the link stays, and so does the node.
    const fs::path link = d.path() / "link";
    fs::create_symlink(node, link);
    (void)win::WriteNamedOutput(link, kText);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(NodeOf(node), before) << node;
    fs::remove(link);
  }
  if (!skipped.empty())
    GTEST_SKIP() << "mknod needs root and a file system with devices:" << skipped;
}

TEST(NamedOutputTest, NamesOfOwnDescriptorsAreWrittenIntoNotReplaced) {
  // /dev/stdout and the like lead through /proc/self/fd; a link of the same
  // kind made here stands for them, so the machine's /dev is never touched.
  TempDir d;
  int pipe_fds[2];
  ASSERT_EQ(::pipe2(pipe_fds, O_NONBLOCK | O_CLOEXEC), 0);
  const fs::path file = d.path() / "stdout.txt";
  std::ofstream(file) << "earlier output\n";
  const int file_fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(file_fd, 0);
  const fs::path to_pipe = d.path() / "to-pipe";
  const fs::path to_file = d.path() / "to-file";
  fs::create_symlink("/proc/self/fd/" + std::to_string(pipe_fds[1]), to_pipe);
  fs::create_symlink("/proc/self/fd/" + std::to_string(file_fd), to_file);

  EXPECT_EQ(win::WriteNamedOutput(to_pipe, kText), 0);
  EXPECT_EQ(Drain(pipe_fds[0]), kText);
  // A descriptor's regular file is added to, not replaced, and the link stays.
  EXPECT_EQ(win::WriteNamedOutput(to_file, kText), 0);
  EXPECT_EQ(win::WriteNamedOutput("/proc/self/fd/" + std::to_string(file_fd), kText), 0);
  EXPECT_EQ(Slurp(file), std::string("earlier output\n") + kText + kText);
  EXPECT_TRUE(fs::is_symlink(to_pipe));
  EXPECT_TRUE(fs::is_symlink(to_file));

  // A link to an ordinary file is replaced by the file, never written through.
  const fs::path victim = d.path() / "victim";
  std::ofstream(victim) << "untouched";
  const fs::path planted = d.path() / "planted";
  fs::create_symlink(victim, planted);
  EXPECT_EQ(win::WriteNamedOutput(planted, kText), 0);
  EXPECT_FALSE(fs::is_symlink(planted));
  EXPECT_EQ(Slurp(planted), kText);
  EXPECT_EQ(Slurp(victim), "untouched");
  ::close(pipe_fds[0]);
  ::close(pipe_fds[1]);
  ::close(file_fd);
}

}  // namespace
