/*
 * Runs one bookmark list build through to its final message. The build returns a single number,
 * either a failure code or the count of listed bookmarks, and the command turns it into an error
 * box, a notice or an offer to send the list. The progress window spans only the build, so it is
 * gone before any of these boxes appears.
 */
#include "bookmarks/scan_bookmarks.h"

#include <cstdint>
#include <string>

#include "bookmarks/bookmark_list.h"
#include "bookmarks/list_run.h"
#include "navigator/offer_page.h"
#include "pages/result_report.h"
#include "shell/messages.h"
#include "shell/services.h"
#include "shell/settings.h"
#include "shell/strings.h"

namespace bookmarks {

namespace {

constexpr const char* kProgressText = "making bookmarks index";
constexpr const char* kEmptyListText =
    "BOOKLIST FILE WILL BE EMPTY:\r\n\r\n There are no bookmarks, or No addresses found for "
    "those Filtering options!";

void OfferList(shell::Services& services, shell::Settings& settings, const ListRun& run,
               int32_t count) {
  const std::string& list_path = run.ListPath;
  const std::string question = shell::IntToText(count) + " addresses in output list BOOKLIST.HTM." +
                               "\r\n" + "\r\n" + "Send the list to Navigator now ? " + "\r\n" +
                               pages::kClickNoLine;
  int answer = services.ui.MessageBox(question, pages::kResultCaption, shell::Icon::None,
                                      shell::Buttons::YesNoCancel);
  // Yes, No and Cancel all go on to OfferPage, which receives the answer undecided.
  navigator::OfferPage(services, settings, answer, list_path, run.Letters.Q);
}

}  // namespace

void ScanBookmarksCommand(shell::Services& services, shell::Settings& settings,
                          const ListRun& run) {
  services.wait.Show();
  services.wait.SetLine(2, kProgressText);
  int32_t result = 0;
  try {
    result = BuildBookmarkList(services, run);
  } catch (...) {
    // Closed here as well, since rethrowing skips the Close below and would leave the progress
    // window standing.
    services.wait.Close();
    throw;
  }
  services.wait.Close();

  if (result == kInputNotFound) {
    shell::ErrorBox(services, pages::kInputNotFoundText);
  } else if (result == kOutputNotWritable) {
    shell::ErrorBox(services, pages::kOutputFailedText);
  } else if (result == 0) {
    shell::InfoBox(services, kEmptyListText);
  } else if (pages::ReportedCount(result)) {
    // Only a value that ReportedCount accepts leads to the offer; anything else ends the command
    // without a message.
    OfferList(services, settings, run, result);
  }
}

}  // namespace bookmarks
