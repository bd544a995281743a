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
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
