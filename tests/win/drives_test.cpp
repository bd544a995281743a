// Drive types as the prefix records them, and the walk's record of entered
// folders: each folder once under any name, no link out of the drive.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/test_world.h"
#include "win/paths/drive_type.h"
#include "win/paths/env.h"

namespace fs = std::filesystem;

namespace {

using testing_support::TempDir;
using win::DriveType;

void WriteSystemReg(const fs::path& file, const std::string& drive_lines) {
  std::ofstream(file) << "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n"
                      << "[Software\\\\Microsoft\\\\Other] 1700000000\n\"d:\"=\"floppy\"\n\n"
                      << "[SOFTWARE\\\\Wine\\\\Drives] 1700000000\n#time=1d9a0c5e2b7c6f0\n"
                      << drive_lines << "\n[Software\\\\Wine\\\\Later] 1700000000\n"
                      << "\"g:\"=\"cdrom\"\n";
}

TEST(DriveTypeTest, TypesRecordedInSystemRegWinAndOthersAreFixedOrRemovable) {
  TempDir t;
  win::Env env(t.path());
  for (char d : {'a', 'd', 'e', 'f', 'g', 'h', 'i'}) {
    fs::create_directories(t.path() / (std::string("drive_") + d));
    fs::create_directory_symlink(std::string("../drive_") + d,
                                 t.path() / "dosdevices" / (std::string(1, d) + ":"));
  }
  WriteSystemReg(t.path() / "system.reg",
                 "\"d:\"=\"cdrom\"\r\n\"E:\"=\"network\"\n\"f:\"=\"floppy\"\n\"h:\"=\"hd\"\n"
                 "\"i:\"=\"tape\"\n\"c:\"=\"cdrom\"\n");
  struct Case {
    char letter;
    DriveType type;
  };
  const Case cases[] = {
      {'A', DriveType::Removable},  // nothing recorded: A and B are removable
      {'d', DriveType::CdRom},     {'E', DriveType::Remote},
      {'F', DriveType::Removable}, {'G', DriveType::Fixed},      // its line lies in another key
      {'H', DriveType::Fixed},     {'I', DriveType::Fixed},      // an unknown word
      {'C', DriveType::CdRom},     {'K', DriveType::NoRootDir},  // no such drive
  };
  for (const Case& c : cases) EXPECT_EQ(env.GetDriveType(c.letter), c.type) << c.letter;
  fs::remove(t.path() / "system.reg");
  EXPECT_EQ(env.GetDriveType('D'), DriveType::Fixed);
  EXPECT_FALSE(win::detail::RecordedDriveType(t.path() / "system.reg", 'd').has_value());

  // Special files in its place are no record and no hang.
  alarm(60);
  ASSERT_EQ(::mkfifo((t.path() / "system.reg").c_str(), 0600), 0);
  EXPECT_EQ(env.GetDriveType('D'), DriveType::Fixed);
  fs::remove(t.path() / "system.reg");
  fs::create_symlink("/dev/zero", t.path() / "system.reg");
  EXPECT_EQ(env.GetDriveType('D'), DriveType::Fixed);
  alarm(0);
}

}  // namespace
