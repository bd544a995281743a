#include "cacheindex/scan_command.h"

#include "cacheindex/cache_entry.h"
#include "cacheindex/cache_index_page.h"
#include "cacheindex/save_request.h"
#include "navigator/cache_verification.h"
#include "navigator/offer_page.h"
#include "pages/output_page.h"
#include "shell/app.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "shell/strings.h"
#include "win/env.h"

namespace cacheindex {

namespace {

// Traces go to standard output only in a traced run.
void TraceLine(shell::App& app, const std::string& line) {
  if (app.settings.TraceMode) app.trace.Line(line);
}

// Step 9 of a run: a save request has the saving steps form and prepare its
// local directory, then BuildCacheIndex hands the table to the save run.
// Returns false when the run stopped before BuildCacheIndex (FAT.DB is then
// closed).
bool RunSaveRequest(shell::App& app, int& result, SaveRequest& saving) {
  shell::SaveRunState& save = app.save;
  if (app.cmdline.Given(3)) save.SaveAddress = app.cmdline.Arg(3);
  save.SaveAddress = shell::UpperAscii(save.SaveAddress);
  if (app.cmdline.Given(4)) save.LocalDirName = app.cmdline.Arg(4);
  save.LocalDir = saving.FormLocalDir(app, save.LocalDirName);
  result = saving.PrepareLocalDir(app, save.LocalDir);
  if (result != 0) {
    if (result == kScanNoLocalDir) TraceLine(app, "Unable to create directory: " + save.LocalDir);
    app.FatFile.Close();
    return false;
  }
  BuildCacheIndex(app, result, saving);
  return true;
}

}  // namespace

std::string CacheIndexPagePath(const shell::App& app) {
  return app.settings.ProgramDir + "CACHE.HTM";
}

void RunScan(shell::App& app, const std::string& letters, int& result, SaveRequest& saving) {
  // The run asks about the cache files and the local folder's names again
  // and again: its lookups use folder listings kept while it lasts.
  win::Env::ListingScope listings(app.env);
  shell::FormNavigatorDir(app);
  const std::string input = app.settings.NavigatorDir + "CACHE\\FAT.DB";
  const std::string page = CacheIndexPagePath(app);
  shell::ParseRunLetters(app, letters);
  if (!FileFound(app, input)) {
    TraceLine(app, "unable to find input" + input);
    result = kScanFatNotFound;
    return;
  }
  TraceLine(app, "\r\n" + input);
  SetFatDateText(app, FileDateText(app, input));
  if (app.FatFile.OpenRead(app.env, input) != 0) {
    TraceLine(app, "unable to access input" + input);
    result = kScanFatNotOpened;
    return;
  }
  if (app.settings.RunFlags.L) {
    if (!RunSaveRequest(app, result, saving)) return;
  } else {
    if (pages::OpenOutputPage(app, page) != 0) {
      TraceLine(app, "Unable to open output: " + page);
      app.FatFile.Close();
      result = kScanOutputFailed;
      return;
    }
    BuildCacheIndex(app, result, saving);
  }
  if (app.settings.TraceMode) {
    app.trace.Write("\r\n");
    app.trace.Line("Options: " + app.settings.RunLetters);
  }
}

void ScanCommand(shell::App& app, bool cache_mode, const std::string& letters,
                 SaveRequest& saving) {
  app.wait.Show();
  app.wait.SetLine(2, cache_mode ? "making cache index" : "finding pages to save");
  int result = 0;  // every way through RunScan sets it
  RunScan(app, letters, result, saving);
  app.wait.Close();
  ReportScanResult(app, cache_mode, result, saving);
}

namespace {

std::string CacheResultText(int n) {
  return shell::IntToText(n) + " addresses found and listed in CACHE.HTM." + "\r\n" + "\r\n" +
         "Set Navigator Network/Advanced Preferences:" + "\r\n" +
         "Cache | Verify documents = NEVER" + "\r\n" + "\r\n" +
         "Send the index to Navigator now to surf off-line? " + "\r\n" + pages::kClickNoLine;
}

// The result question for a count: offer the page to Navigator.
void ResultQuestion(shell::App& app, bool cache_mode, int n, SaveRequest& saving) {
  std::string text;
  if (cache_mode) {
    text = CacheResultText(n);
  } else {
    text = saving.ResultText(app, n);
    app.save.SaveDone = true;
    (void)saving.BuildSavedPage(app, app.settings.OptionString);
  }
  const int answer = app.ui.MessageBox(text, pages::kResultCaption, shell::Icon::Information,
                                       shell::Buttons::YesNoCancel);
  const std::string page =
      cache_mode ? CacheIndexPagePath(app) : app.save.LocalDir + "\\" + app.save.SaveIndexName;
  if (cache_mode && answer == shell::IdYes) navigator::SetCacheVerification(app, 2);
  navigator::OfferPage(app, answer, page, app.settings.RunFlags.Q);
}

}  // namespace

void ReportScanResult(shell::App& app, bool cache_mode, int result, SaveRequest& saving) {
  switch (result) {
    case kScanFatNotOpened:
      shell::ErrorBox(app, "INPUT FILE NOT ACCESSIBLE! ");
      return;
    case 0:
      shell::InfoBox(app,
                     "OUTPUT IS EMPTY:\r\n Cache was cleared, or No addresses found for those "
                     "Filtering / Save page options!");
      return;
    case kScanOutputFailed:
      shell::ErrorBox(app, pages::kOutputFailedText);
      return;
    case kScanNoMemory:
      shell::ErrorBox(app, "Error during processing!\r\n\r\nNot enough memory");
      return;
    case kScanNoLocalDir:
      shell::ErrorBox(app, "Unable to create local directory: \r\n\r\n" + app.save.LocalDir);
      return;
    case kScanFatNotFound:
      shell::ErrorBox(app, pages::kInputNotFoundText);
      return;
    default:
      if (pages::ReportedCount(result)) ResultQuestion(app, cache_mode, result, saving);
      return;
  }
}

}  // namespace cacheindex
