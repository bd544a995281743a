#include "cacheindex/save_request.h"

#include "cacheindex/scan_command.h"

namespace cacheindex {

int NoSaving::PrepareLocalDir(shell::App&, const std::string&) { return kScanDeclined; }

int NoSaving::SaveRun(shell::App&, IndexTable&, IndexLineState&) { return 0; }

bool NoSaving::BuildSavedPage(shell::App&, const std::string&) { return false; }

}  // namespace cacheindex
