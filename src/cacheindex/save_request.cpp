/*
 * Answers each save step for a program that cannot save: the nonzero code from PrepareLocalDir
 * makes RunSaveRequest close FAT.DB and stop before BuildCacheIndex.
 */
#include "cacheindex/save_request.h"

#include "cacheindex/scan_command.h"

namespace cacheindex {

std::string NoSaving::FormLocalDir(const shell::App&, const std::string& name) { return name; }

int NoSaving::PrepareLocalDir(shell::App&, const std::string&) { return kScanDeclined; }

int NoSaving::SaveRun(shell::App&, IndexTable&, IndexLineState&) { return 0; }

std::string NoSaving::ResultText(const shell::App&, int) { return {}; }

bool NoSaving::BuildSavedPage(shell::App&, const std::string&) { return false; }

}  // namespace cacheindex
