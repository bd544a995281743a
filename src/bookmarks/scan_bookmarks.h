// The "Scan Bookmarks" command: builds the bookmark list under the progress
// window, reports the result and offers the list to Navigator.
#pragma once

namespace shell {
class Services;
struct Settings;
}  // namespace shell

namespace bookmarks {

struct ListRun;

// The body of the main window's ScanBookmarks1Click. An I/O error of the run
// takes the progress window away and passes on to the command's error handler.
// settings: a DDE hand-over that fails takes option letter y away.
void ScanBookmarksCommand(shell::Services& services, shell::Settings& settings, const ListRun& run);

}  // namespace bookmarks
