// The cache exported as a web archive: the records of FAT.DB (read exactly or
// by the byte pattern, as for the cache index), each with its cache file,
// written as a WARC file or a WACZ package, whole or not at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shell {
class Services;
struct Settings;
struct CommandLine;
}  // namespace shell

namespace archive {

enum class ArchiveKind {
  kNone,  // a name of neither kind
  kWarc,  // ".warc.gz"
  kWacz,  // ".wacz"
};

// The kind of archive a file name asks for, by its ending (any case).
ArchiveKind KindOf(std::string_view out);

struct ArchiveRequest {
  std::string out;      // the host path of the archive to write
  bool exact = false;   // read FAT.DB as the database file it is (run letter E)
  bool listed = false;  // only what the cache index page would list
  // The package's creation date; by default the date of FAT.DB.
  std::optional<int64_t> created;
};

// Counts of one export; error is empty after a complete archive, else the
// text of the error box shown.
struct ArchiveResult {
  int archived = 0;
  int without_file = 0;
  std::string error;
};

// Forms the Navigator folder and the run letters (letters: the options of the
// run), reads the records and writes the archive. Shows no window.
ArchiveResult ExportCache(shell::Services& services, const shell::Settings& settings,
                          const shell::CommandLine& cmdline, const std::string& letters,
                          const ArchiveRequest& request);

// The text of the result box.
std::string ArchiveResultText(const ArchiveResult& result, const std::string& out);

// ExportCache with the progress window, then an error box or the result box.
void ArchiveCommand(shell::Services& services, const shell::Settings& settings,
                    const shell::CommandLine& cmdline, const std::string& letters,
                    const ArchiveRequest& request);

}  // namespace archive
