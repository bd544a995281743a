/*
 * Builds drives for a test world as folders with dosdevices links, records their types in a
 * system.reg written afresh from the collected map, and reads the asked paths back from the
 * recorded boxes.
 */
#include "search_world.h"

#include <fstream>

namespace fs = std::filesystem;

namespace search_test {

void SearchWorld::AddDrive(char letter, const std::string& type) {
  const std::string name = std::string("drive_") + letter;
  fs::create_directories(prefix() / name);
  fs::path link = prefix() / "dosdevices" / (std::string(1, letter) + ":");
  // Creating a link fails when the name is taken, so an old one goes first; removing a missing
  // link is no error.
  fs::remove(link);
  fs::create_directory_symlink("../" + name, link);
  if (!type.empty()) {
    types_[letter] = type;
    WriteSystemReg();
  }
}

void SearchWorld::BreakDrive(char letter) {
  fs::path link = prefix() / "dosdevices" / (std::string(1, letter) + ":");
  fs::remove(link);
  fs::create_directory_symlink("../no_such_folder", link);
}

std::vector<std::string> SearchWorld::AskedPaths() const {
  std::vector<std::string> asked;
  for (const auto& box : ui.boxes) {
    if (box.caption == "Surfkeep Question")
      asked.push_back(box.text.substr(0, box.text.find('\r')));
  }
  return asked;
}

void SearchWorld::WriteSystemReg() {
  std::ofstream out(prefix() / "system.reg", std::ios::trunc);
  out << "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win32\n\n"
      << "[Software\\\\Wine\\\\Drives] 1700000000\n#time=1d9a0c5e2b7c6f0\n";
  for (const auto& [letter, type] : types_) out << '"' << letter << ":\"=\"" << type << "\"\n";
  // A value named f: under a different key, which a reader of the Drives key has to pass over.
  out << "\n[Software\\\\Wine\\\\Other] 1700000000\n\"f:\"=\"cdrom\"\n";
}

}  // namespace search_test
