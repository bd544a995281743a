#include "cacheindex/save_request.h"

#include "cacheindex/scan_command.h"

namespace cacheindex {

std::string NoSaving::FormLocalDir(const shell::Services&, const std::string& name) { return name; }

int NoSaving::PrepareLocalDir(shell::Services&, ScanRun&) { return kScanDeclined; }

int NoSaving::SaveRun(shell::Services&, ScanRun&, IndexTable&, IndexLineState&) { return 0; }

std::string NoSaving::ResultText(const ScanRun&, int) { return {}; }

bool NoSaving::BuildSavedPage(shell::Services&, const shell::CommandLine&, const std::string&) {
  return false;
}

}  // namespace cacheindex
