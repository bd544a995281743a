// A program world for the scan command and the main window: Navigator
// configured under C:\NETSCAPE (cache index, program, bookmark file and
// prefs.js), the program in C:\SURFKEEP, and recording services for program
// start, DDE and the registry.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cacheindex/scan_command.h"
#include "cacheindex/scan_run.h"
#include "navfixture.h"
#include "support/save_request_fake.h"
#include "support/test_world.h"

namespace testing_support {
class RecordingDdeClient;
class RecordingProgramStarter;
}  // namespace testing_support
namespace win {
class MemoryRegistry;
}

namespace nav_world {

inline constexpr const char* kNavigatorDir = "C:\\NETSCAPE\\";
inline constexpr const char* kFatPath = "C:\\NETSCAPE\\CACHE\\FAT.DB";
inline constexpr const char* kNavigatorExe = "C:\\NETSCAPE\\PROGRAM\\NETSCAPE.EXE";
inline constexpr const char* kBookmarkFile = "C:\\NETSCAPE\\BOOKMARK.HTM";
inline constexpr const char* kPagePath = "C:\\SURFKEEP\\CACHE.HTM";
inline constexpr const char* kPageUrl = "file:///C|/SURFKEEP/CACHE.HTM";
inline constexpr const char* kCacheKey = "Software\\Netscape\\Netscape Navigator\\Main";

class NavigatorWorld : public testing_support::TestWorld {
 public:
  NavigatorWorld();
  ~NavigatorWorld();

  // Writes Navigator's user folder C:\NETSCAPE from a profile.
  void WriteNavigator(const navfixture::Profile& profile);
  // A profile of n HTML pages on two servers, each with its cache file.
  static navfixture::Profile Pages(int n);

  // The registry's "Check Server" value, -1 when it was never written.
  long CheckServer();

  // Catches the trace of "!" runs.
  void CaptureTrace();
  std::string TraceText();

  // The run of the scan command as the main window makes it: from letters and
  // the save order below (kept in run until the next one).
  cacheindex::ScanRun& MakeRun(const std::string& letters) {
    run = std::make_unique<cacheindex::ScanRun>(app, app.settings, app.cmdline, letters, order);
    return *run;
  }
  void RunScan(const std::string& letters, int& result) {
    cacheindex::RunScan(app, MakeRun(letters), result, saving);
  }
  int ScanCommand(bool cache_mode, const std::string& letters) {
    return cacheindex::ScanCommand(app, app.settings, cache_mode, MakeRun(letters), saving);
  }
  cacheindex::SaveOrder order;
  std::unique_ptr<cacheindex::ScanRun> run;

  // The recording services (support/program_start_fake.h, support/dde_fake.h,
  // win/stores/registry.h for a test that looks into them).
 private:
  std::unique_ptr<testing_support::RecordingProgramStarter> starter_;
  std::unique_ptr<testing_support::RecordingDdeClient> dde_;
  std::unique_ptr<win::MemoryRegistry> registry_;

 public:
  testing_support::RecordingProgramStarter& starter;
  testing_support::RecordingDdeClient& dde;
  win::MemoryRegistry& registry;
  // The save steps the scan command and the main window are handed.
  testing_support::ScriptedSaving saving;

 private:
  std::FILE* trace_ = nullptr;
};

}  // namespace nav_world
