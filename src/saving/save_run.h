// The save run: the body of a save request once the index table is filled.
// It transfers the entries the save address selects into the local
// directory, lists them in a save index page, rewrites the saved pages' links
// (following them as the run letters ask), and for a move or a delete erases
// the chosen entries from the cache (and for a delete the local copies).
#pragma once

#include <string_view>

namespace shell {
class Services;
}

namespace cacheindex {
class IndexTable;
class ScanRun;
struct IndexLineState;
}  // namespace cacheindex

namespace saving {

// The name of the first save index page of a directory.
inline constexpr const char* kFirstSaveIndexName = "_INDEX0a.HTM";

// Whether an upper-cased URL is selected by the save address: "/" selects
// all; otherwise each part of a comma list is looked for anywhere in url. An
// empty part (or a list beginning with a comma) ends the list: the rest,
// comma included, is looked for as one text.
bool MatchSaveAddress(std::string_view address, std::string_view url);

// Runs the save run over the table; returns TransferredFiles.
// The run's values (LocalDir, the counts, SaveIndexName) are kept in
// run.Save.
int SaveRun(shell::Services& services, cacheindex::ScanRun& run, cacheindex::IndexTable& table,
            cacheindex::IndexLineState& lines);

// The erase passes of a move (run letter M) or delete (J): the cache files of
// the saved entries, of the failed ones with J, and of the unsaved entries
// the save address selects; with J afterwards the local copies. The first
// deletion that fails ends a pass. Cache files that were to be erased and
// are still there (the one that failed and those after it) are counted and
// reported in an error box, which takes the place of the box saying that the
// cache is emptied.
void EraseFromCache(shell::Services& services, cacheindex::ScanRun& run,
                    cacheindex::IndexTable& table);
void EraseLocalCopies(shell::Services& services, const cacheindex::ScanRun& run,
                      cacheindex::IndexTable& table);

// The save index page's header (opening LocalDir\SaveIndexName as the run's
// page, writing the icon and, with run letter B, copying the background
// picture) and its footer with the counts (closing the page).
void WriteSaveIndexHeader(shell::Services& services, cacheindex::ScanRun& run);
void WriteSaveIndexFooter(cacheindex::ScanRun& run, int matched_pages, int localized_pages);

}  // namespace saving
