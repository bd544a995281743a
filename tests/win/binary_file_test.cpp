// Block reads and writes.
#include "win/binary_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_world.h"
#include "win/errors.h"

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

TEST(BinaryFileTest, WriteToFullDeviceFails) {
  TestWorld w;
  fs::create_symlink("/dev/full", w.Host("C:\\FULL.DAT"));
  win::BinaryFile out;
  ASSERT_EQ(out.OpenReadWrite(w.env, "C:\\FULL.DAT"), 0);
  EXPECT_EQ(out.Write("abc", 3), -1);
  EXPECT_EQ(out.LastError(), win::kDiskFull);
}

}  // namespace
