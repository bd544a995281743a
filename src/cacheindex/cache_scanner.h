// The scan of Navigator's cache index file: every record that matches the byte
// pattern, passes the run's protocol and type filters and still has its cache
// file becomes an entry of the index table, or, when it does not fit there, a
// line written straight into the page.
#pragma once

#include <string_view>

namespace shell {
class Services;
}

namespace cacheindex {

class IndexTable;
class RecordsReport;
class ScanRun;
struct IndexLineState;

// With run letter E the file is read as the hash file it is (every live record,
// in bucket order); a file that cannot be read so is scanned by the byte
// pattern after an information box with this text.
inline constexpr std::string_view kExactIndexFallbackText =
    "EXACT INDEX NOT POSSIBLE:\r\nFAT.DB is not a valid cache database file.\r\n"
    "The cache is listed by the byte pattern instead.";

// Without run letter E, reads run.FatFile() from its first byte to its end. count is the run's
// result: one is added for each new entry (those written straight into the page included). Traces
// "#" per entry and shows "found links: N" every 10. report, when given, gets
// a row for every record met.
void ScanCacheIndex(shell::Services& services, ScanRun& run, IndexTable& table,
                    IndexLineState& lines, int& count, RecordsReport* report = nullptr);

// A name holding a character that Windows forbids in file names (/ : * ? " < >)
// names no cache file: no path is formed from it.
bool HasForbiddenNameChar(std::string_view name);

}  // namespace cacheindex
