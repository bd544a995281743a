// What a save request (run letter L) needs from the saving subsystem, which
// lies above this one. Whoever starts a scan hands it the save steps to use:
// the program's front end passes the saving subsystem's, tests their own.
// The scan command only puts the steps in their order; the save order itself
// travels in the run (ScanRun::Order, ScanRun::Save).
#pragma once

#include <string>

namespace shell {
class Services;
struct CommandLine;
}  // namespace shell

namespace cacheindex {

class IndexTable;
class ScanRun;
struct IndexLineState;

class SaveRequest {
 public:
  virtual ~SaveRequest() = default;
  // The full path of the local directory (LocalDir) for the requested
  // directory name.
  virtual std::string FormLocalDir(const shell::Services& services, const std::string& name) = 0;
  // Readies run.Save.LocalDir before the scan: creates, empties or keeps it,
  // asking the user where needed. 0, kScanDeclined, kScanNoLocalDir or
  // kScanLocalDirBusy (another run is saving into it).
  virtual int PrepareLocalDir(shell::Services& services, ScanRun& run) = 0;
  // Takes over the filled and sorted index table; returns the number of
  // transferred files (TransferredFiles).
  virtual int SaveRun(shell::Services& services, ScanRun& run, IndexTable& table,
                      IndexLineState& lines) = 0;
  // The text of the result question after a run that transferred n files.
  virtual std::string ResultText(const ScanRun& run, int n) = 0;
  // Rebuilds SAVED.HTM in ProgramDir, a run of its own with the option
  // letters (argument 1 in front); false when there is no such page.
  virtual bool BuildSavedPage(shell::Services& services, const shell::CommandLine& cmdline,
                              const std::string& letters) = 0;
};

// The save steps while pages cannot be saved: the requested name stands as
// the local directory, and a save request stops there without a message (as
// when the user declines). Nothing is ever transferred, so there is no result
// to tell and no SAVED.HTM to show.
class NoSaving final : public SaveRequest {
 public:
  std::string FormLocalDir(const shell::Services& services, const std::string& name) override;
  int PrepareLocalDir(shell::Services& services, ScanRun& run) override;
  int SaveRun(shell::Services& services, ScanRun& run, IndexTable& table,
              IndexLineState& lines) override;
  std::string ResultText(const ScanRun& run, int n) override;
  bool BuildSavedPage(shell::Services& services, const shell::CommandLine& cmdline,
                      const std::string& letters) override;
};

}  // namespace cacheindex
