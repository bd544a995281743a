// What a save request (run letter L) needs from the saving subsystem, which
// lies above this one. Whoever starts a scan hands it the save steps to use:
// the program's front end passes the saving subsystem's, tests their own.
#pragma once

#include <string>

namespace shell {
class App;
}

namespace cacheindex {

class IndexTable;
struct IndexLineState;

class SaveRequest {
 public:
  virtual ~SaveRequest() = default;
  // Creates, empties or keeps the local directory: 0, kScanDeclined or
  // kScanNoLocalDir.
  virtual int PrepareLocalDir(shell::App& app, const std::string& local_dir) = 0;
  // Takes over the filled and sorted index table; returns the number of
  // transferred files (TransferredFiles).
  virtual int SaveRun(shell::App& app, IndexTable& table, IndexLineState& lines) = 0;
  // Rebuilds SAVED.HTM in ProgramDir; false when there is no such page.
  virtual bool BuildSavedPage(shell::App& app, const std::string& letters) = 0;
};

// The save steps while pages cannot be saved: a save request stops after its
// local directory is formed, without a message (as when the user declines),
// and there is no SAVED.HTM to show.
class NoSaving final : public SaveRequest {
 public:
  int PrepareLocalDir(shell::App& app, const std::string& local_dir) override;
  int SaveRun(shell::App& app, IndexTable& table, IndexLineState& lines) override;
  bool BuildSavedPage(shell::App& app, const std::string& letters) override;
};

}  // namespace cacheindex
