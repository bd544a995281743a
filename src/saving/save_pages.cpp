#include "saving/save_pages.h"

#include "cacheindex/scan_run.h"
#include "pages/result_report.h"
#include "saving/local_dir.h"
#include "saving/save_run.h"
#include "saving/saved_page.h"
#include "shell/run_letters.h"
#include "shell/services.h"
#include "shell/strings.h"

namespace saving {

std::string SavePages::FormLocalDir(const shell::Services& services, const std::string& name) {
  return saving::FormLocalDir(services, name);
}

int SavePages::PrepareLocalDir(shell::Services& services, cacheindex::ScanRun& run) {
  AskForDiskette(services, run.Save.LocalDir);
  return saving::PrepareLocalDir(services, run, run.Save.LocalDir);
}

int SavePages::SaveRun(shell::Services& services, cacheindex::ScanRun& run,
                       cacheindex::IndexTable& table, cacheindex::IndexLineState& lines) {
  // The run names its index page first thing; SAVED.HTM lists index pages by
  // that name from then on, also when the run goes no further.
  struct KeepIndexName {
    std::string& last;
    const cacheindex::ScanRun& run;
    ~KeepIndexName() {
      if (!run.Save.SaveIndexName.empty()) last = run.Save.SaveIndexName;
    }
  } keep{last_index_name_, run};
  return saving::SaveRun(services, run, table, lines);
}

std::string SavePages::ResultText(const cacheindex::ScanRun& run, int n) {
  return shell::IntToText(n) + " files transfered." + "\r\n" + "\r\n" +
         "Index of saved pages is :" + "\r\n" + run.Save.LocalDir + "\\" + run.Save.SaveIndexName +
         "\r\n" + "\r\n" + "Send the index to Navigator now ? " + "\r\n" + pages::kClickNoLine;
}

bool SavePages::BuildSavedPage(shell::Services& services, const shell::CommandLine& cmdline,
                               const std::string& letters) {
  saving::BuildSavedPage(services, shell::ParseRunLetters(cmdline, letters), last_index_name_);
  return true;
}

}  // namespace saving
