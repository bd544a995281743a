// The saving subsystem's steps of a save request, as the scan command asks
// for them: the front ends hand this to the main window.
#pragma once

#include "cacheindex/save_request.h"

namespace saving {

class SavePages final : public cacheindex::SaveRequest {
 public:
  std::string FormLocalDir(const shell::App& app, const std::string& name) override;
  // Asks for a diskette where LocalDir lies on one, then PrepareLocalDir.
  int PrepareLocalDir(shell::App& app, const std::string& local_dir) override;
  int SaveRun(shell::App& app, cacheindex::IndexTable& table,
              cacheindex::IndexLineState& lines) override;
  // The count, the save index page LocalDir\SaveIndexName, and the offer to
  // send it to Navigator.
  std::string ResultText(const shell::App& app, int n) override;
  bool BuildSavedPage(shell::App& app, const std::string& letters) override;
};

}  // namespace saving
