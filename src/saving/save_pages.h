// The saving subsystem's steps of a save request, as the scan command asks
// for them: the front ends hand this to the main window. It lives as long as
// the program and keeps the one thing that outlasts a save run: the name of
// the last run's save index page, after which SAVED.HTM looks for index pages.
#pragma once

#include <string>

#include "cacheindex/save_request.h"

namespace saving {

class SavePages final : public cacheindex::SaveRequest {
 public:
  std::string FormLocalDir(const shell::Services& services, const std::string& name) override;
  // Asks for a diskette where LocalDir lies on one, then PrepareLocalDir.
  int PrepareLocalDir(shell::Services& services, cacheindex::ScanRun& run) override;
  int SaveRun(shell::Services& services, cacheindex::ScanRun& run, cacheindex::IndexTable& table,
              cacheindex::IndexLineState& lines) override;
  // The count, the save index page LocalDir\SaveIndexName, and the offer to
  // send it to Navigator.
  std::string ResultText(const cacheindex::ScanRun& run, int n) override;
  bool BuildSavedPage(shell::Services& services, const shell::CommandLine& cmdline,
                      const std::string& letters) override;

 private:
  std::string last_index_name_;
};

}  // namespace saving
