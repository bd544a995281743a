// The values of one run of the scan command (a cache index or a save
// request): its letters parsed once, Navigator's folder, the open FAT.DB and
// the page being written, the records report asked for, and for a save
// request its order and the save run's counts. Made when the command starts,
// gone when it ends; FAT.DB and the page close with it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "pages/output_page.h"
#include "shell/run_letters.h"
#include "shell/settings.h"
#include "win/files/folder_lock.h"

namespace shell {
class Services;
}
namespace win {
class BinaryFile;
}

namespace cacheindex {

// What a save request asks for: the save dialog fills it in (and the command
// line through the dialog), the save run carries it out.
struct SaveOrder {
  enum class Action { kCopy, kMove, kDelete };
  // The address line: "/" for all pages, a fragment or a comma list.
  std::string Address = "/";
  // The requested local directory name; LocalDir is formed from it.
  std::string DirName = "LOCAL";
  Action What = Action::kCopy;
  bool FollowLinks = false;
  bool DeleteExisting = false;
  // Links not saved become web addresses (run letter K, an option letter).
  bool KeepLinks = false;

  // The save letters the run's letters end with: "l", then m, j, r, o.
  std::string SaveLetters() const;
  // The letters of the save run: the option letters (with k added when the
  // order keeps links and they lack it), then the save letters.
  std::string RunLettersOf(std::string_view option_letters) const;
};

// A records report asked for beside option letter v: surfkeep-cli's --report
// FILE (a host path, empty for none), and the summary line the scan writes
// back when it wrote a report.
struct RecordsReportRequest {
  std::string File;
  std::string Summary;
};

// The values of the save run.
struct SaveRunState {
  // The save address (argument 3 in place of the order's, when given),
  // upper-cased, and the full path of the local directory.
  std::string SaveAddress;
  std::string LocalDir;
  bool KeepExistingFiles = false;
  std::string SaveIndexName;
  long TransferredFiles = 0;
  long TransferredBytes = 0;
  // Held on LocalDir from its preparation to the end of the save run, so
  // that two runs never save into one folder at once.
  win::FolderLock LocalDirLock;
};

class ScanRun {
 public:
  // Parses letters (argument 1 in front) and forms NavigatorDir; order is
  // the save order a save run (run letter L) carries out, arguments 3 and 4
  // in place of its address and directory name where given.
  ScanRun(shell::Services& services, const shell::Settings& settings,
          const shell::CommandLine& cmdline, std::string_view letters, SaveOrder order = {});
  ~ScanRun();
  ScanRun(const ScanRun&) = delete;
  ScanRun& operator=(const ScanRun&) = delete;

  shell::RunLetters Letters;
  const shell::RunFlagSet& Flags() const { return Letters.Flags; }
  bool TraceMode() const { return Letters.TraceMode(); }
  // Navigator's user directory, ending with a backslash: FAT.DB is
  // NavigatorDir + "CACHE\FAT.DB".
  std::string NavigatorDir;
  // The command line the run was made with, for the rebuild of SAVED.HTM
  // after a save.
  shell::CommandLine Cmdline;
  SaveOrder Order;
  SaveRunState Save;
  // The records report named for this run, set by whoever makes it.
  RecordsReportRequest Report;
  // The date text of FAT.DB, taken before the scan, for the page footers.
  std::string FatDateText;
  // FAT.DB while the scan reads it.
  win::BinaryFile& FatFile() { return *fat_; }
  // CACHE.HTM, or the save index page of a save run.
  pages::OutputPage Page;

 private:
  std::unique_ptr<win::BinaryFile> fat_;
};

}  // namespace cacheindex
