// Helpers of the bookmark-list tests: a trace that can be read back, and a
// world with Navigator's folder and the program folder set up.
#pragma once

#include <cstdio>
#include <string>

#include "bookmarks/list_run.h"
#include "bookmarks/scan_bookmarks.h"
#include "shell/trace.h"
#include "support/test_world.h"

namespace bookmarks_test {

// The list run the main window makes for these option letters.
inline bookmarks::ListRun ListRunOf(const shell::App& app, std::string_view letters) {
  return bookmarks::MakeListRun(app.ProgramDir, app.settings, app.cmdline, letters);
}

// The command as the main window starts it, with the stored option letters.
inline void ScanBookmarksCommand(shell::App& app) {
  bookmarks::ScanBookmarksCommand(app, app.settings, ListRunOf(app, app.settings.OptionString));
}

// A trace written to a temporary file, read back with Text().
class CapturedTrace {
 public:
  CapturedTrace();
  ~CapturedTrace();
  CapturedTrace(const CapturedTrace&) = delete;
  CapturedTrace& operator=(const CapturedTrace&) = delete;
  std::FILE* file() const { return file_; }
  std::string Text() const;

 private:
  std::FILE* file_;
};

// Navigator in C:\NETSCAPE\ (FatPath C:\NETSCAPE\CACHE\FAT.DB), the program in
// C:\SURFKEEP\, the bookmark file at kBookmarkPath.
struct ListWorld : testing_support::TestWorld {
  ListWorld();
  static constexpr const char* kBookmarkPath = "C:\\NETSCAPE\\BOOKMARK.HTM";
  static constexpr const char* kListPath = "C:\\SURFKEEP\\BOOKLIST.HTM";
  void WriteBookmarks(const std::string& bytes) { WriteFile(kBookmarkPath, bytes); }
  std::string List() const { return ReadFile(kListPath); }
};

// The header the list writes in front of a title line for Navigator's folder
// C:\NETSCAPE\ and the given BODY attributes.
std::string ExpectedHeader(const std::string& body_tag = "<BODY >\r\n");
// The footer after a list of count bookmarks.
std::string ExpectedFooter(int count);

}  // namespace bookmarks_test
