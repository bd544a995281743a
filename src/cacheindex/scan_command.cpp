#include "cacheindex/scan_command.h"

#include "cacheindex/cache_entry.h"
#include "cacheindex/cache_index_page.h"
#include "cacheindex/index_table.h"
#include "cacheindex/save_request.h"
#include "cacheindex/scan_run.h"
#include "navigator/cache_verification.h"
#include "navigator/offer_page.h"
#include "pages/output_page.h"
#include "shell/messages.h"
#include "shell/services.h"
#include "shell/settings.h"
#include "shell/strings.h"
#include "win/files/binary_file.h"
#include "win/paths/env.h"

namespace cacheindex {

namespace {

// Traces go to standard output only in a traced run.
void TraceLine(shell::Services& services, const ScanRun& run, const std::string& line) {
  if (run.TraceMode()) services.trace.Line(line);
}

// Step 9 of a run: a save request has the saving steps form and prepare its
// local directory, then BuildCacheIndex hands the table to the save run.
// Returns false when the run stopped before BuildCacheIndex (FAT.DB is then
// closed).
bool RunSaveRequest(shell::Services& services, ScanRun& run, int& result, SaveRequest& saving) {
  SaveRunState& save = run.Save;
  save.LocalDir = saving.FormLocalDir(services, run.Order.DirName);
  result = saving.PrepareLocalDir(services, run);
  if (result != 0) {
    if (result == kScanNoLocalDir) {
      TraceLine(services, run, "Unable to create directory: " + save.LocalDir);
    }
    run.FatFile().Close();
    return false;
  }
  BuildCacheIndex(services, run, result, saving);
  return true;
}

}  // namespace

std::string CacheIndexPagePath(const shell::Services& services) {
  return services.ProgramDir + "CACHE.HTM";
}

void RunScan(shell::Services& services, ScanRun& run, int& result, SaveRequest& saving) {
  // The run asks about the cache files and the local folder's names again
  // and again: its lookups use folder listings kept while it lasts.
  win::Env::ListingScope listings(services.env);
  const std::string input = run.NavigatorDir + "CACHE\\FAT.DB";
  const std::string page = CacheIndexPagePath(services);
  if (!FileFound(services.env, input)) {
    TraceLine(services, run, "unable to find input" + input);
    result = kScanFatNotFound;
    return;
  }
  TraceLine(services, run, "\r\n" + input);
  run.FatDateText = FileDateText(services.env, input);
  if (run.FatFile().OpenRead(services.env, input) != 0) {
    TraceLine(services, run, "unable to access input" + input);
    result = kScanFatNotOpened;
    return;
  }
  if (run.Flags().L) {
    if (!RunSaveRequest(services, run, result, saving)) return;
  } else {
    if (run.Page.Open(page) != 0) {
      TraceLine(services, run, "Unable to open output: " + page);
      run.FatFile().Close();
      result = kScanOutputFailed;
      return;
    }
    BuildCacheIndex(services, run, result, saving);
  }
  if (run.TraceMode()) {
    services.trace.Write("\r\n");
    services.trace.Line("Options: " + run.Letters.Text);
  }
}

int ScanCommand(shell::Services& services, shell::Settings& settings, bool cache_mode, ScanRun& run,
                SaveRequest& saving) {
  services.wait.Show();
  services.wait.SetLine(2, cache_mode ? "making cache index" : "finding pages to save");
  int result = 0;  // every way through RunScan sets it
  RunScan(services, run, result, saving);
  services.wait.Close();
  ReportScanResult(services, settings, cache_mode, run, result, saving);
  return result;
}

namespace {

std::string CacheResultText(int n) {
  return shell::IntToText(n) + " addresses found and listed in CACHE.HTM." + "\r\n" + "\r\n" +
         "Set Navigator Network/Advanced Preferences:" + "\r\n" +
         "Cache | Verify documents = NEVER" + "\r\n" + "\r\n" +
         "Send the index to Navigator now to surf off-line? " + "\r\n" + pages::kClickNoLine;
}

// The result question for a count: offer the page to Navigator.
void ResultQuestion(shell::Services& services, shell::Settings& settings, bool cache_mode,
                    ScanRun& run, int n, SaveRequest& saving) {
  std::string text;
  if (cache_mode) {
    text = CacheResultText(n);
  } else {
    text = saving.ResultText(run, n);
    (void)saving.BuildSavedPage(services, run.Cmdline, settings.OptionString);
  }
  const int answer = services.ui.MessageBox(text, pages::kResultCaption, shell::Icon::Information,
                                            shell::Buttons::YesNoCancel);
  const std::string page =
      cache_mode ? CacheIndexPagePath(services) : run.Save.LocalDir + "\\" + run.Save.SaveIndexName;
  if (cache_mode && answer == shell::IdYes) navigator::SetCacheVerification(services, settings, 2);
  navigator::OfferPage(services, settings, answer, page, run.Flags().Q);
}

}  // namespace

void ReportScanResult(shell::Services& services, shell::Settings& settings, bool cache_mode,
                      ScanRun& run, int result, SaveRequest& saving) {
  switch (result) {
    case kScanFatNotOpened:
      shell::ErrorBox(services, "INPUT FILE NOT ACCESSIBLE! ");
      return;
    case 0:
      shell::InfoBox(services,
                     "OUTPUT IS EMPTY:\r\n Cache was cleared, or No addresses found for those "
                     "Filtering / Save page options!");
      return;
    case kScanOutputFailed:
      shell::ErrorBox(services, pages::kOutputFailedText);
      return;
    case kScanNoMemory:
      shell::ErrorBox(services, kNoMemoryText);
      return;
    case kScanNoLocalDir:
      shell::ErrorBox(services, "Unable to create local directory: \r\n\r\n" + run.Save.LocalDir);
      return;
    case kScanLocalDirBusy:
      shell::ErrorBox(services,
                      "The folder " + run.Save.LocalDir + " is being saved by another run.");
      return;
    case kScanFatNotFound:
      shell::ErrorBox(services, pages::kInputNotFoundText);
      return;
    default:
      if (pages::ReportedCount(result))
        ResultQuestion(services, settings, cache_mode, run, result, saving);
      return;
  }
}

}  // namespace cacheindex
