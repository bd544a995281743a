// Drive types as the prefix records them, and the walk's record of entered
// folders: each folder once under any name, no link out of the drive.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/test_world.h"
#include "win/drive_type.h"
#include "win/env.h"
#include "win/folder_visits.h"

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

TEST(FolderVisitsTest, EachFolderOnceWhereverItsLinksLead) {
  testing_support::TestWorld w;
  TempDir outside;
  fs::create_directories(w.Host("C:\\A\\B"));
  fs::create_directories(outside.path() / "IN");
  fs::create_directory_symlink("..", w.Host("C:\\A\\B\\BACK"));
  fs::create_directory_symlink(outside.path(), w.Host("C:\\OUT"));
  fs::create_directory_symlink(outside.path(), w.Host("C:\\OUT2"));
  fs::create_directory_symlink(w.Host("C:\\A"), outside.path() / "IN" / "HOME");
  std::ofstream(w.Host("C:\\A\\FILE.TXT"));
  win::FolderVisits visits(w.env, 'C');
  EXPECT_TRUE(visits.Enter("C:\\"));
  EXPECT_TRUE(visits.Enter("C:\\A\\"));
  EXPECT_TRUE(visits.Enter("C:\\A\\B\\"));
  EXPECT_FALSE(visits.Enter("C:\\A\\B\\BACK\\"));  // C:\A again
  EXPECT_FALSE(visits.Enter("C:\\a\\"));           // the same folder in other case
  EXPECT_TRUE(visits.Enter("C:\\OUT\\"));          // out of the drive: followed
  EXPECT_TRUE(visits.Enter("C:\\OUT\\IN\\"));
  EXPECT_FALSE(visits.Enter("C:\\OUT2\\"));           // the same folder by another link
  EXPECT_FALSE(visits.Enter("C:\\OUT\\IN\\HOME\\"));  // out and back in: C:\A again
  EXPECT_FALSE(visits.Enter("C:\\A\\FILE.TXT\\"));
  EXPECT_FALSE(visits.Enter("C:\\NONE\\"));
  // A fresh walk (another drive's, or the next search) starts empty.
  win::FolderVisits again(w.env, 'C');
  EXPECT_TRUE(again.Enter("C:\\A\\B\\BACK\\"));
  win::FolderVisits missing(w.env, 'Q');
  EXPECT_FALSE(missing.Enter("Q:\\"));
}

}  // namespace
