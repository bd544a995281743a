#include "cacheindex/cache_scanner.h"

#include <cstdint>
#include <span>
#include <string>

#include "cacheindex/byte_reader.h"
#include "cacheindex/cache_entry.h"
#include "cacheindex/cache_index_page.h"
#include "cacheindex/exact_index.h"
#include "cacheindex/index_listing.h"
#include "cacheindex/index_table.h"
#include "cacheindex/record_pattern.h"
#include "cacheindex/records_report.h"
#include "cacheindex/scan_run.h"
#include "shell/messages.h"
#include "shell/services.h"
#include "shell/strings.h"
#include "win/files/files.h"

namespace cacheindex {

bool HasForbiddenNameChar(std::string_view name) {
  // The forbidden characters all lie below 64: one bit each.
  constexpr uint64_t kForbidden = uint64_t{1} << '/' | uint64_t{1} << ':' | uint64_t{1} << '*' |
                                  uint64_t{1} << '?' | uint64_t{1} << '"' | uint64_t{1} << '<' |
                                  uint64_t{1} << '>';
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    // The comparison with 64 must come first, since a shift by 64 or more is undefined. The
    // highest character in the mask, '?', is 63 and still fits.
    if (c < 64 && ((kForbidden >> c) & 1) != 0) return true;
  }
  return false;
}

void ScanCacheIndex(shell::Services& services, ScanRun& run, IndexTable& table,
                    IndexLineState& lines, int& count, RecordsReport* report) {
  const shell::RunFlagSet& f = run.Flags();
  const ListFilter filter(run.Letters);
  const bool by_date = run.Letters.SortMode == 2;
  // The cache file's path, formed in one string for every record.
  std::string file = run.NavigatorDir + "CACHE\\";
  const size_t cache_dir_size = file.size();

  auto keep = [&](std::string_view name, std::string_view type,
                  std::string_view address) -> RecordOutcome {
    const RecordOutcome filtered = filter.Check(address, type);
    if (filtered != RecordOutcome::kListed) return filtered;
    if (HasForbiddenNameChar(name)) return RecordOutcome::kForbiddenName;
    file.resize(cache_dir_size);
    file += name;
    // Sorting by date, the one look at the cached file answers both whether
    // it exists and its date.
    int32_t date = 0;
    if (by_date) {
      int64_t age = win::FileAge(services.env, file);
      if (age < 0) return RecordOutcome::kNoFile;
      date = static_cast<int32_t>(static_cast<uint32_t>(age));
    } else if (!FileFound(services.env, file)) {
      return RecordOutcome::kNoFile;
    }

    const RecordOutcome outcome = PlaceEntry(table, address, name, type, date);
    if (outcome == RecordOutcome::kDuplicate) return outcome;
    if (outcome != RecordOutcome::kListed && !f.L) {
      const std::string address_text(address);
      WriteIndexLine(services, run, lines, std::string(name), type, address_text, address_text);
    }
    ++count;
    if (f.Trace) services.trace.Write("#");
    if (count % 10 == 0) services.wait.SetLine(3, "found links: " + shell::IntToText(count));
    return outcome;
  };

  win::BinaryFile& fat = run.FatFile();
  if (f.E) {
    if (report) report->SetReader("exact");
    const ExactIndex exact =
        ReadExactIndex(fat, [&keep, report](const NavDocument& doc, std::string_view problem) {
          if (!problem.empty()) {
            if (report) {
              report->Add({doc.address, doc.type, doc.name, &doc.fields, problem},
                          RecordOutcome::kUnreadable);
            }
            return;
          }
          const RecordOutcome outcome = keep(doc.name, PatternType(doc.type), doc.address);
          if (report) report->Add({doc.address, doc.type, doc.name, &doc.fields, {}}, outcome);
        });
    if (exact.valid || exact.Records() > 0) {
      if (f.Trace) {
        services.trace.Write("\r\n");
        services.trace.Line("exact index: " + FormatCounts(exact) +
                            (exact.unreadable > 0
                                 ? ", unreadable: " + std::to_string(exact.unreadable)
                                 : std::string()) +
                            (exact.valid ? std::string() : " (" + exact.problem + ")"));
      }
      return;
    }
    if (f.Trace) services.trace.Line("exact index not possible: " + exact.problem);
    shell::InfoBox(services, std::string(kExactIndexFallbackText));
    if (!fat.Seek(0)) return;
  }
  if (report) report->SetReader("pattern");
  ByteReader reader([&fat](unsigned char* buffer, long n) { return fat.Read(buffer, n); });
  FindCacheRecords(reader, [&keep, report](std::span<const RecordView> records) {
    for (const RecordView& r : records) {
      const RecordOutcome outcome = keep(r.name, r.type, r.address);
      if (report) report->Add({r.address, r.type, r.name, nullptr, {}}, outcome);
    }
  });
}

}  // namespace cacheindex
