// The scan command: one run of the cache index (or of a save request) from
// end to end. RunScan prepares the run without any window; ScanCommand wraps
// it with the progress window, the result messages and the result question.
#pragma once

#include <cstdint>
#include <string>

#include "pages/result_report.h"

namespace shell {
class Services;
struct Settings;
}  // namespace shell

namespace cacheindex {

class SaveRequest;
class ScanRun;

// The signed result of a cache index or save run.
enum ScanResultCode : int32_t {
  kScanFatNotOpened = -1,                          // FAT.DB exists but cannot be opened
  kScanOutputFailed = pages::kResultOutputFailed,  // CACHE.HTM cannot be created
  kScanFatNotFound = pages::kResultInputNotFound,  // FAT.DB not found
  kScanDeclined = -5,      // the user declined while the local directory was prepared
  kScanNoLocalDir = -7,    // the local directory cannot be created
  kScanLocalDirBusy = -8,  // another run is saving into the local directory
  kScanNoMemory = -255,    // no memory for the index table
};

// The page a cache index run writes: ProgramDir + "CACHE.HTM".
std::string CacheIndexPagePath(const shell::Services& services);

// Checks and opens FAT.DB, creates CACHE.HTM (or prepares the local directory
// of a save request with saving's steps), and runs BuildCacheIndex. result is
// the run's ScanResult.
void RunScan(shell::Services& services, ScanRun& run, int& result, SaveRequest& saving);

// Shows the progress window, runs RunScan and reports the result: an error
// or information box, or for a count the result question that offers the
// page to Navigator (Yes), puts its file URL on the clipboard (No), or does
// nothing more (Cancel). cache_mode: true for the cache index, false for a
// save request. run: the run, made from its letters by the caller. saving: the
// steps of a save request, also asked to rebuild SAVED.HTM after one. Returns
// the run's ScanResult. settings: a DDE hand-over that fails takes option
// letter y away.
int ScanCommand(shell::Services& services, shell::Settings& settings, bool cache_mode, ScanRun& run,
                SaveRequest& saving);

// The report step of ScanCommand on its own: what the user is shown for a
// result, and the hand-over of the page.
void ReportScanResult(shell::Services& services, shell::Settings& settings, bool cache_mode,
                      ScanRun& run, int result, SaveRequest& saving);

}  // namespace cacheindex
