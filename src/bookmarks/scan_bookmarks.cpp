#include "bookmarks/scan_bookmarks.h"

#include <cstdint>
#include <string>

#include "bookmarks/bookmark_list.h"
#include "bookmarks/list_run.h"
#include "navigator/offer_page.h"
#include "pages/result_report.h"
#include "shell/app.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "shell/strings.h"

namespace bookmarks {

namespace {

constexpr const char* kProgressText = "making bookmarks index";
constexpr const char* kEmptyListText =
    "BOOKLIST FILE WILL BE EMPTY:\r\n\r\n There are no bookmarks, or No addresses found for "
    "those Filtering options!";

void OfferList(shell::App& app, int32_t count) {
  const std::string list_path = ListFilePath(app.settings);
  const std::string question = shell::IntToText(count) + " addresses in output list BOOKLIST.HTM." +
                               "\r\n" + "\r\n" + "Send the list to Navigator now ? " + "\r\n" +
                               pages::kClickNoLine;
  int answer = app.ui.MessageBox(question, pages::kResultCaption, shell::Icon::None,
                                 shell::Buttons::YesNoCancel);
  const ListLetters letters =
      ParseListLetters(ListRunLetters(app.cmdline, app.settings.OptionString));
  navigator::OfferPage(app, answer, list_path, letters.Q);
}

}  // namespace

void ScanBookmarksCommand(shell::App& app) {
  app.wait.Show();
  app.wait.SetLine(2, kProgressText);
  int32_t result = 0;
  try {
    result = BuildBookmarkList(app, app.settings.OptionString);
  } catch (...) {
    app.wait.Close();
    throw;
  }
  app.wait.Close();

  if (result == kInputNotFound) {
    shell::ErrorBox(app, pages::kInputNotFoundText);
  } else if (result == kOutputNotWritable) {
    shell::ErrorBox(app, pages::kOutputFailedText);
  } else if (result == 0) {
    shell::InfoBox(app, kEmptyListText);
  } else if (pages::ReportedCount(result)) {
    OfferList(app, result);
  }
}

}  // namespace bookmarks
