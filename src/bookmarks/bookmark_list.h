// BuildBookmarkList: Navigator's bookmark file passed through the list filters
// into BOOKLIST.HTM in the program's folder.
#pragma once

#include <cstdint>
#include <string>

namespace shell {
class Services;
}

namespace bookmarks {

struct ListRun;

// Writes the list and returns the number of bookmarks in it, or
// kInputNotFound (the bookmark file cannot be opened; the list is not touched)
// or kOutputNotWritable (the list file cannot be created). A read or write
// that fails once the list is open raises win::IoError, with both files
// closed. With run letter "!" the run is traced on services.trace.
int32_t BuildBookmarkList(shell::Services& services, const ListRun& run);

}  // namespace bookmarks
