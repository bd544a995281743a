// What a save request (run letter L) needs from the saving subsystem, which
// lies above this one. Whoever starts a scan hands it the save steps to use:
// the program's front end passes the saving subsystem's, tests their own.
// The scan command only puts the steps in their order.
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
  // The full path of the local directory (LocalDir) for the requested
  // directory name.
  virtual std::string FormLocalDir(const shell::App& app, const std::string& name) = 0;
  // Readies the local directory before the scan: creates, empties or keeps
  // it, asking the user where needed. 0, kScanDeclined or kScanNoLocalDir.
  virtual int PrepareLocalDir(shell::App& app, const std::string& local_dir) = 0;
  // Takes over the filled and sorted index table; returns the number of
  // transferred files (TransferredFiles).
  virtual int SaveRun(shell::App& app, IndexTable& table, IndexLineState& lines) = 0;
  // The text of the result question after a run that transferred n files.
  virtual std::string ResultText(const shell::App& app, int n) = 0;
  // Rebuilds SAVED.HTM in ProgramDir; false when there is no such page.
  virtual bool BuildSavedPage(shell::App& app, const std::string& letters) = 0;
};

// The save steps while pages cannot be saved: the requested name stands as
// the local directory, and a save request stops there without a message (as
// when the user declines). Nothing is ever transferred, so there is no result
// to tell and no SAVED.HTM to show.
class NoSaving final : public SaveRequest {
 public:
  std::string FormLocalDir(const shell::App& app, const std::string& name) override;
  int PrepareLocalDir(shell::App& app, const std::string& local_dir) override;
  int SaveRun(shell::App& app, IndexTable& table, IndexLineState& lines) override;
  std::string ResultText(const shell::App& app, int n) override;
  bool BuildSavedPage(shell::App& app, const std::string& letters) override;
};

}  // namespace cacheindex
