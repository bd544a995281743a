// The "Scan Bookmarks" command: builds the bookmark list under the progress
// window, reports the result and offers the list to Navigator.
#pragma once

namespace shell {
class App;
}

namespace bookmarks {

// The body of the main window's ScanBookmarks1Click. An I/O error of the run
// takes the progress window away and passes on to the command's error handler.
void ScanBookmarksCommand(shell::App& app);

}  // namespace bookmarks
