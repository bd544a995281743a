// Block reads and writes.
#include "win/files/binary_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "support/host_limits.h"
#include "support/test_world.h"
#include "win/files/errors.h"
#include "win/files/text_file.h"

namespace fs = std::filesystem;

namespace {

using testing_support::TestWorld;

TEST(BinaryFileTest, BlockReadsAndWrites) {
  TestWorld w;
  win::BinaryFile out;
  ASSERT_EQ(out.Create(w.env, "C:\\B.DAT"), 0);
  EXPECT_EQ(out.Write("abc\0def", 7), 7);
  out.Close();
  win::BinaryFile in;
  ASSERT_EQ(in.OpenRead(w.env, "c:\\b.dat"), 0);
  EXPECT_EQ(in.Size(), 7);
  char buf[16];
  EXPECT_EQ(in.Read(buf, 16), 7);
  EXPECT_EQ(std::string(buf, 7), std::string("abc\0def", 7));
  EXPECT_EQ(in.Read(buf, 16), 0);
  ASSERT_TRUE(in.Seek(4));
  EXPECT_EQ(in.Read(buf, 2), 2);
  EXPECT_EQ(std::string(buf, 2), "de");
  EXPECT_EQ(in.Write("x", 1), -1);
  EXPECT_EQ(in.OpenRead(w.env, "C:\\NONE"), win::kFileNotFound);
  EXPECT_EQ(in.OpenRead(w.env, "C:\\NO\\NONE"), win::kPathNotFound);
  EXPECT_EQ(in.OpenRead(w.env, "C:\\WINDOWS"), win::kAccessDenied);
}

// Create empties a file in place but never writes through a symbolic link
// (to a file or to nothing yet); CreateNew takes only a name nothing holds.
TEST(BinaryFileTest, CreateWritesThroughNoLink) {
  TestWorld w;
  w.WriteFile("C:\\VICTIM.TXT", "keep");
  fs::create_symlink(w.Host("C:\\VICTIM.TXT"), w.Host("C:\\") / "LINK.DAT");
  fs::create_symlink(w.Host("C:\\") / "NEW.TXT", w.Host("C:\\") / "DANGLING.DAT");
  w.WriteFile("C:\\OLD.DAT", "old");
  struct Case {
    const char* path;
    bool exclusive;
    int rc;
  } cases[] = {
      {"C:\\LINK.DAT", false, win::kAccessDenied},
      {"C:\\DANGLING.DAT", false, win::kAccessDenied},
      {"C:\\LINK.DAT", true, win::kAlreadyExists},
      {"C:\\DANGLING.DAT", true, win::kAlreadyExists},
      {"C:\\OLD.DAT", true, win::kAlreadyExists},
      {"C:\\OLD.DAT", false, 0},
      {"C:\\FRESH.DAT", true, 0},
  };
  for (const Case& c : cases) {
    win::BinaryFile out;
    const int rc = c.exclusive ? out.CreateNew(w.env, c.path) : out.Create(w.env, c.path);
    EXPECT_EQ(rc, c.rc) << c.path << " exclusive " << c.exclusive;
    if (rc == 0) {
      EXPECT_EQ(out.Write("x", 1), 1);
    }
  }
  EXPECT_EQ(w.ReadFile("C:\\VICTIM.TXT"), "keep");
  EXPECT_FALSE(fs::exists(w.Host("C:\\") / "NEW.TXT"));
  EXPECT_EQ(w.ReadFile("C:\\OLD.DAT"), "x");
  EXPECT_EQ(w.ReadFile("C:\\FRESH.DAT"), "x");
}

TEST(BinaryFileTest, WriteToAFullDiskFails) {
  TestWorld w;
  w.WriteFile("C:\\FULL.DAT", "");
  win::BinaryFile out;
  ASSERT_EQ(out.OpenReadWrite(w.env, "C:\\FULL.DAT"), 0);
  testing_support::ScopedLimit full_disk(RLIMIT_FSIZE, 0);
  EXPECT_EQ(out.Write("abc", 3), -1);
  EXPECT_EQ(out.LastError(), win::kDiskFull);
}

// Only regular files are opened: a FIFO would hold the open until a writer
// came, a device would be read or written without end. Each counts as a file
// that cannot be opened, by binary and text files alike.
TEST(SpecialFilesTest, AreFilesThatCannotBeOpened) {
  alarm(60);  // a hang ends the test instead of the run
  TestWorld w;
  const fs::path dir = w.Host("C:\\SURFKEEP");
  ASSERT_EQ(::mkfifo((dir / "FIFO.DAT").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir / "ZERO.DAT");
  fs::create_symlink("/dev/full", dir / "FULL.DAT");
  int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sock_path = (dir / "SOCK.DAT").string();
  ASSERT_LT(sock_path.size(), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, sock_path.c_str(), sock_path.size() + 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  for (const char* name : {"FIFO.DAT", "ZERO.DAT", "FULL.DAT", "SOCK.DAT"}) {
    const std::string path = std::string("C:\\SURFKEEP\\") + name;
    win::BinaryFile b;
    EXPECT_EQ(b.OpenRead(w.env, path), win::kAccessDenied) << name;
    EXPECT_EQ(b.OpenReadWrite(w.env, path), win::kAccessDenied) << name;
    EXPECT_EQ(b.Create(w.env, path), win::kAccessDenied) << name;
    win::TextFile t;
    EXPECT_EQ(t.Reset(w.env, path), win::kAccessDenied) << name;
    EXPECT_EQ(t.Append(w.env, path), win::kAccessDenied) << name;
    EXPECT_FALSE(t.IsOpen()) << name;
  }
  ::close(sock);
  alarm(0);
}

}  // namespace
