// A fresh temporary folder ("surfkeep-TAG-XXXXXX" in the host's temporary
// folder, TMPDIR when set), removed with all it holds when the object goes:
// the one temporary folder of tests, benchmarks and fuzz targets.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

class TempDir {
 public:
  explicit TempDir(const std::string& tag = "test");
  // The same in another folder.
  TempDir(const std::string& tag, const std::filesystem::path& parent);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A folder in memory (/dev/shm) where the host has one that can be written,
// else the host's temporary folder: for a program world whose many small
// writes should cost no disk work (the fuzz targets).
std::filesystem::path MemoryTempFolder();

}  // namespace testing_support
