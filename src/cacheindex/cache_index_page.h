// The cache index page CACHE.HTM: BuildCacheIndex runs one cache index (or
// save) run on what the scan command prepared, and WriteIndexLine writes one
// list item, for this page and for the save index page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shell {
class Services;
}

namespace cacheindex {

class IndexTable;
class SaveRequest;
class ScanRun;

// The last date and the last server written, for the paragraph breaks; both
// start empty in every run.
struct IndexLineState {
  std::string last_date;
  std::string last_server;
};

// The run's result starts at 0 and counts the entries found; on return FAT.DB
// and, for a cache index, the output page are closed. Expects run.FatFile()
// open on FAT.DB and (without run letter L) run.Page open on CACHE.HTM.
// kScanNoMemory when the table cannot be reserved. A save run (run letter L)
// hands the filled table to saving.SaveRun.
// With run letter V, or a report file named in run.Report, the scan writes
// the records report (see records_report.h) and, once it is written, puts
// its summary line in run.Report; a report that cannot be written is an error
// box, and the run goes on.
void BuildCacheIndex(shell::Services& services, ScanRun& run, int& result, SaveRequest& saving);

// The records report of letter v: ProgramDir + "cache.csv", beside CACHE.HTM.
std::string RecordsReportPath(const shell::Services& services);

// One list item: an optional date and server paragraph, then the link to href
// with the title and, with run letter A, the shown address. letter is a
// content-type letter or a whole content type (its first character counts).
// date_stamp: the cached file's date stamp when the caller already took it
// (the table's date column when sorting by date; 0 for a file that was gone);
// otherwise the file is asked. head: the start of the cached file when the
// caller has just read it (see PageTitleOf); otherwise the file is read for
// the title.
// The line goes to run.Page.
void WriteIndexLine(shell::Services& services, ScanRun& run, IndexLineState& lines,
                    const std::string& name, std::string_view letter, const std::string& href,
                    const std::string& shown, std::optional<int32_t> date_stamp = std::nullopt,
                    const std::string* head = nullptr);

// The header and the footer of CACHE.HTM.
void WriteCacheIndexHeader(shell::Services& services, ScanRun& run);
void WriteCacheIndexFooter(ScanRun& run, int result);

// "unsorted", "server address", "surfing date".
std::string_view SortName(int sort_mode);

// An address as a link target: " < > as %22 %3C %3E.
std::string EscapeForLink(std::string_view address);
// An address as shown text: " < > as &quot; &lt; &gt;.
std::string EscapeForText(std::string_view address);

// Sorts the table as the run asks: by SortMode for a cache index; for a save
// run only when the save address is "/" or a comma list.
void SortForRun(const ScanRun& run, IndexTable& table);

}  // namespace cacheindex
