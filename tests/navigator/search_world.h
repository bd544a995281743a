// A program world with drives made as folders of its temporary prefix: each
// drive letter gets a folder and its dosdevices link, and its type (when one
// is given) is recorded in the prefix's system.reg as Wine records it.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "support/test_world.h"

namespace search_test {

class SearchWorld : public testing_support::TestWorld {
 public:
  SearchWorld() = default;

  // Makes drive letter (lower case) as the folder "drive_<letter>"; type is
  // Wine's word ("hd", "cdrom", "floppy", "network") or empty for none.
  void AddDrive(char letter, const std::string& type = "");
  // Points the drive's link at a folder that does not exist.
  void BreakDrive(char letter);
  // Writes an empty file (and its folders) at a DOS path.
  void Touch(const std::string& dos) { WriteFile(dos, ""); }
  void MakeDir(const std::string& dos) { std::filesystem::create_directories(Host(dos)); }

  // The questions asked, in order: the found path (the text up to its first
  // CR).
  std::vector<std::string> AskedPaths() const;

 private:
  void WriteSystemReg();
  std::map<char, std::string> types_;
};

}  // namespace search_test
