/*
 * Finds a drive's type from two sources. RecordedDriveType scans the text of system.reg line by
 * line for the drive's value and TypeOfWord translates it; HostDriveType goes by the file system
 * mounted at the drive's root. Both return nothing when they cannot tell, so the caller can go on
 * to its next source.
 */
#include "win/paths/drive_type.h"

#include <sys/vfs.h>

#include <sstream>
#include <string>

#include "win/files/input_file.h"
#include "win/paths/ascii.h"

namespace win::detail {

namespace {

// Host file system magic numbers (statfs f_type).
constexpr long kIso9660Magic = 0x9660;
constexpr long kUdfMagic = 0x15013346;
constexpr long kNfsMagic = 0x6969;
constexpr long kSmbMagic = 0x517B;
constexpr long kCifsMagic = 0xFF534D42;
constexpr long kSmb2Magic = 0xFE534D42;

// The backslashes are doubled in the text of the file itself, so two of them stand between the
// names here.
constexpr const char* kDrivesKey = "[Software\\\\Wine\\\\Drives]";
// A system.reg larger than this is not looked into.
constexpr int64_t kMaxSystemRegBytes = 64ll << 20;

std::optional<DriveType> TypeOfWord(const std::string& word) {
  if (EqualNoCase(word, "hd")) return DriveType::Fixed;
  if (EqualNoCase(word, "floppy")) return DriveType::Removable;
  if (EqualNoCase(word, "cdrom")) return DriveType::CdRom;
  if (EqualNoCase(word, "network")) return DriveType::Remote;
  if (EqualNoCase(word, "ramdisk")) return DriveType::Fixed;
  return std::nullopt;
}

}  // namespace

std::optional<DriveType> RecordedDriveType(const std::filesystem::path& system_reg, char letter) {
  // Read only when it is a regular file: a FIFO or a device in its place would
  // hold every drive-type query for ever.
  std::string text;
  if (ReadWholeFile(system_reg, text, kMaxSystemRegBytes) != 0) return std::nullopt;
  std::istringstream in(text);
  // For the letter d this is the six characters "d:"=" and the word starts right after them. In
  // the line "d:"="cdrom" the closing quote is at index 11, so the five characters from index 6
  // are taken.
  const std::string name = std::string("\"") + letter + ":\"=\"";
  bool in_key = false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      // A key line: "[Software\\Wine\\Drives] 1234567890".
      in_key = EqualNoCase(line.substr(0, std::string(kDrivesKey).size()), kDrivesKey);
      continue;
    }
    if (!in_key || line.size() <= name.size() || !EqualNoCase(line.substr(0, name.size()), name))
      continue;
    size_t end = line.find('"', name.size());
    if (end == std::string::npos) return std::nullopt;
    // The first matching value ends the search, even when its word is unknown.
    return TypeOfWord(line.substr(name.size(), end - name.size()));
  }
  return std::nullopt;
}

std::optional<DriveType> HostDriveType(const std::filesystem::path& root) {
  struct statfs sf;
  if (::statfs(root.c_str(), &sf) != 0) return std::nullopt;
  // Keeps the low 32 bits. Where long has 64 bits, a sign-extended 0xFF534D42 would otherwise
  // equal none of the constants.
  const long kind = static_cast<long>(static_cast<unsigned long>(sf.f_type) & 0xFFFFFFFFul);
  switch (kind) {
    case kIso9660Magic:
    case kUdfMagic:
      return DriveType::CdRom;
    case kNfsMagic:
    case kSmbMagic:
    case kCifsMagic:
    case kSmb2Magic:
      return DriveType::Remote;
    default:
      return std::nullopt;
  }
}

}  // namespace win::detail
