// The records report: one CSV row for every record a cache scan met, in the
// order the reader met them, with what the record holds, its cache file's
// size and SHA-256, and what became of it (listed, filtered and by which rule,
// without a cache file, a duplicate of which row, unreadable and why).
//
// The file is RFC 4180 CSV in UTF-8 (the record's bytes taken as ISO 8859-1),
// CR LF line ends, the header row first:
//   address,type,cache_file,format,method,secure,last_modified,last_accessed,
//   expires,content_length,file_size,sha256,charset,encoding,reader,status,reason
// Dates are ISO 8601 UTC, empty where the record holds 0. Rows of the byte
// pattern leave the record's own fields empty (format, method, secure, the
// dates, content_length, charset, encoding): the pattern does not read them.
// Each output is written whole or not at all: rows go to a temporary that
// takes the output's name when the report is finished.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cacheindex/nav_record.h"
#include "cacheindex/record_outcome.h"

namespace win {
class Env;
}

namespace cacheindex {

// One record as the report sees it; fields is null for the byte pattern.
struct ReportedRecord {
  std::string_view address;
  std::string_view type;
  std::string_view name;
  const NavRecordFields* fields = nullptr;
  std::string_view problem;  // kUnreadable: why
};

struct RecordCounts {
  long read = 0, listed = 0, filtered = 0, no_file = 0, duplicates = 0, unreadable = 0;
};

class RecordsReport {
 public:
  // cache_dir: the DOS path of Navigator's CACHE folder, ending with "\".
  // save_run: entries straight into the page are counted but not saved.
  RecordsReport(const win::Env& env, std::string cache_dir, bool save_run);
  ~RecordsReport();
  RecordsReport(const RecordsReport&) = delete;
  RecordsReport& operator=(const RecordsReport&) = delete;

  // The program's own report (cache.csv beside CACHE.HTM), by its DOS path.
  void AddOwnOutput(const std::string& dos_path);
  // A report file the user named, by its host path.
  void AddNamedOutput(const std::filesystem::path& host_path);
  bool Empty() const { return outputs_.empty(); }

  // The reader whose records follow: "exact" or "pattern".
  void SetReader(std::string_view reader) { reader_ = reader; }
  // One row.
  void Add(const ReportedRecord& record, RecordOutcome outcome);

  // Puts every output in place. False when one could not be written; problem
  // then names each that failed.
  bool Finish(std::string& problem);

  // "records: N read, L listed, F filtered, M without a cache file, D
  // duplicates, U unreadable"
  std::string Summary() const;

 private:
  struct Output;
  struct TableRow {
    long row;
    std::size_t address_size;
  };
  void Write(std::string_view text);
  // The cache file's size and SHA-256 in hex; false when it is not there.
  bool HashFile(std::string_view name, int64_t& size, std::string& sha256);

  const win::Env& env_;
  std::string cache_dir_;
  bool save_run_;
  std::string reader_ = "pattern";
  std::vector<std::unique_ptr<Output>> outputs_;
  RecordCounts counts_;
  // The table's entries by cache file name: their row and address length.
  std::unordered_map<std::string, TableRow> table_rows_;
  std::string line_;
  std::vector<unsigned char> block_;
};

// The field as RFC 4180 writes it: quoted (with doubled quotes) when it holds
// a comma, a quote, CR or LF; bytes from 128 up taken as ISO 8859-1 and
// written in UTF-8. The other control bytes, which CSV does not hold (and
// which make text tools take the file for a binary one), are written as
// their Unicode pictures: NUL as U+2400, 0x1F as U+241F, DEL as U+2421;
// TAB stays as it is.
std::string CsvField(std::string_view bytes);
// Seconds since 1970 as ISO 8601 UTC ("1997-06-01T12:00:00Z"); empty for 0.
std::string IsoUtc(int64_t seconds);

}  // namespace cacheindex
