#include "archive/export_cache.h"

#include <map>
#include <span>
#include <stdexcept>
#include <vector>

#include "archive/archive_record.h"
#include "archive/wacz_writer.h"
#include "archive/warc_writer.h"
#include "cacheindex/byte_reader.h"
#include "cacheindex/cache_entry.h"
#include "cacheindex/cache_scanner.h"
#include "cacheindex/exact_index.h"
#include "cacheindex/index_listing.h"
#include "cacheindex/index_table.h"
#include "cacheindex/record_pattern.h"
#include "cacheindex/scan_run.h"
#include "pages/result_report.h"
#include "pages/signature_footer.h"
#include "shell/messages.h"
#include "shell/services.h"
#include "shell/settings.h"
#include "shell/strings.h"
#include "win/files/binary_file.h"
#include "win/files/dos_time.h"
#include "win/files/files.h"
#include "win/files/named_output.h"
#include "win/files/whole_file.h"
#include "win/paths/env.h"

namespace archive {
namespace {

bool EndsWithNoCase(std::string_view s, std::string_view end) {
  if (s.size() < end.size()) return false;
  s = s.substr(s.size() - end.size());
  for (size_t i = 0; i < end.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != end[i]) return false;
  }
  return true;
}

struct Found {
  std::string name;
  std::string type;  // as stored
  std::string address;
  cacheindex::NavRecordFields fields;
};

// Every record of FAT.DB that names a document, in file order, by the reader
// the run asks for.
std::vector<Found> ReadRecords(shell::Services& services, cacheindex::ScanRun& run,
                               std::string& reader, std::string& formats) {
  win::BinaryFile& fat = run.FatFile();
  std::vector<Found> found;
  auto add = [&](std::string_view name, std::string_view type, std::string_view address,
                 const cacheindex::NavRecordFields& fields) {
    found.push_back({std::string(name), std::string(type), std::string(address), fields});
  };
  reader = "pattern";
  if (run.Flags().E) {
    // A record of a known format that does not parse names no document.
    const cacheindex::ExactIndex exact = cacheindex::ReadExactIndex(
        fat, [&](const cacheindex::NavDocument& doc, std::string_view problem) {
          if (problem.empty()) add(doc.name, doc.type, doc.address, doc.fields);
        });
    if (exact.valid) {
      reader = "exact";
      formats = cacheindex::FormatCounts(exact);
      return found;
    }
    // Records handed on before the file turned out invalid are read again.
    found.clear();
    shell::InfoBox(services, std::string(cacheindex::kExactIndexFallbackText));
    if (!fat.Seek(0)) return found;
  }
  cacheindex::ByteReader bytes(
      [&fat](unsigned char* buffer, long n) { return fat.Read(buffer, n); });
  cacheindex::FindCacheRecords(bytes, [&](std::span<const cacheindex::RecordView> records) {
    for (const cacheindex::RecordView& r : records) add(r.name, r.type, r.address, {});
  });
  return found;
}

// One record per cache file, at the place of its first record, with the
// longest address of its records.
std::vector<Found> EveryCacheFile(std::vector<Found> records) {
  std::vector<Found> kept;
  std::map<std::string, size_t> by_name;
  for (Found& r : records) {
    auto [it, fresh] = by_name.try_emplace(r.name, kept.size());
    if (fresh) {
      kept.push_back(std::move(r));
    } else if (r.address.size() > kept[it->second].address.size()) {
      kept[it->second].address = std::move(r.address);
    }
  }
  return kept;
}

// What the cache index page lists, in file order: the records that pass its
// filters and have their cache file, decided as the scan decides them. An
// entry of the index table is one record (at the place of its first record,
// with the address the table keeps); a record that the page gets straight (an
// address over 150 characters, a full table) is one of its own. Records that
// pass the filters without a cache file are counted in without_file. Empty
// and false when the table's storage cannot be had.
bool ListedRecords(win::Env& env, const cacheindex::ScanRun& run, std::vector<Found>& records,
                   int& without_file) {
  cacheindex::IndexTable table;
  if (!table.Allocate()) {
    records.clear();
    return false;
  }
  const cacheindex::ListFilter filter(run.Letters);
  const std::string cache_dir = run.NavigatorDir + "CACHE\\";
  std::vector<Found> listed;
  std::vector<int> entry_of;  // each listed record's table entry, 0 when straight into the page
  for (Found& r : records) {
    const std::string type = cacheindex::PatternType(r.type);
    if (filter.Check(r.address, type) != cacheindex::RecordOutcome::kListed) continue;
    if (cacheindex::HasForbiddenNameChar(r.name) ||
        !cacheindex::FileFound(env, cache_dir + r.name)) {
      ++without_file;
      continue;
    }
    const cacheindex::RecordOutcome placed =
        cacheindex::PlaceEntry(table, r.address, r.name, type, 0);
    if (placed == cacheindex::RecordOutcome::kDuplicate) continue;
    entry_of.push_back(placed == cacheindex::RecordOutcome::kListed ? table.Count() : 0);
    listed.push_back(std::move(r));
  }
  for (size_t i = 0; i < listed.size(); ++i) {
    if (entry_of[i] != 0) listed[i].address = table[entry_of[i]].address.str();
  }
  records = std::move(listed);
  return true;
}

// A title as a browser shows it: the character references of HTML (&amp;,
// &lt;, &gt;, &quot;, &#NNN; up to 255) read, the rest kept.
std::string TitleText(std::string_view html) {
  static const std::pair<std::string_view, char> kNamed[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
  std::string out;
  for (size_t i = 0; i < html.size(); ++i) {
    if (html[i] == '&') {
      bool done = false;
      for (const auto& [name, c] : kNamed) {
        if (html.substr(i, name.size()) == name) {
          out.push_back(c);
          i += name.size() - 1;
          done = true;
          break;
        }
      }
      if (done) continue;
      if (html.substr(i, 2) == "&#") {
        size_t j = i + 2;
        unsigned value = 0;
        while (j < html.size() && j < i + 6 && html[j] >= '0' && html[j] <= '9') {
          value = value * 10 + static_cast<unsigned>(html[j] - '0');
          ++j;
        }
        if (j > i + 2 && j < html.size() && html[j] == ';' && value >= 32 && value <= 255) {
          out.push_back(static_cast<char>(value));
          i = j;
          continue;
        }
      }
    }
    out.push_back(html[i]);
  }
  return out;
}

}  // namespace

ArchiveKind KindOf(std::string_view out) {
  if (EndsWithNoCase(out, ".warc.gz")) return ArchiveKind::kWarc;
  if (EndsWithNoCase(out, ".wacz")) return ArchiveKind::kWacz;
  return ArchiveKind::kNone;
}

ArchiveResult ExportCache(shell::Services& services, const shell::Settings& settings,
                          const shell::CommandLine& cmdline, const std::string& letters,
                          const ArchiveRequest& request) {
  ArchiveResult result;
  const ArchiveKind kind = KindOf(request.out);
  if (kind == ArchiveKind::kNone) {
    result.error = "A web archive is named *.warc.gz or *.wacz:\r\n\r\n" + request.out;
    return result;
  }
  win::Env::ListingScope listings(services.env);
  cacheindex::ScanRun run(services, settings, cmdline, request.exact ? letters + "e" : letters);
  const std::string input = run.NavigatorDir + "CACHE\\FAT.DB";
  if (!cacheindex::FileFound(services.env, input)) {
    result.error = pages::kInputNotFoundText;
    return result;
  }
  if (run.FatFile().OpenRead(services.env, input) != 0) {
    result.error = "INPUT FILE NOT ACCESSIBLE! ";
    return result;
  }
  ArchiveSource source;
  source.software = "Surfkeep " + std::string(shell::kSettingsVersion);
  source.fat_db = services.env.FullPath(input);
  const int64_t fat_age = win::FileAge(services.env, input);
  source.fat_db_date =
      fat_age < 0 ? 0
                  : static_cast<int64_t>(win::UnpackDosDateTime(static_cast<uint32_t>(fat_age)));
  std::vector<Found> found = ReadRecords(services, run, source.reader, source.formats);
  run.FatFile().Close();
  if (!request.listed) {
    found = EveryCacheFile(std::move(found));
  } else if (!ListedRecords(services.env, run, found, result.without_file)) {
    result.error = cacheindex::kNoMemoryText;
    return result;
  }

  WarcWriter warc;
  warc.AddWarcinfo(source, kind == ArchiveKind::kWacz
                               ? std::string(kWarcName)
                               : std::string(request.out.substr(request.out.rfind('/') + 1)));
  const std::string cache_dir = run.NavigatorDir + "CACHE\\";
  for (Found& f : found) {
    ArchiveRecord r;
    if (cacheindex::HasForbiddenNameChar(f.name) ||
        !win::ReadWholeFile(services.env, cache_dir + f.name, r.body)) {
      ++result.without_file;
      continue;
    }
    r.address = std::move(f.address);
    r.type = std::move(f.type);
    r.cache_file = std::move(f.name);
    const cacheindex::NavRecordFields& fields = f.fields;
    r.format = fields.format;
    r.method = fields.method == 1 || fields.post ? "POST" : fields.method == 2 ? "HEAD" : "GET";
    r.secure = fields.secure;
    // The stored dates are unsigned 32-bit counts of seconds.
    r.last_modified = static_cast<uint32_t>(fields.last_modified);
    r.last_accessed = static_cast<uint32_t>(fields.last_accessed);
    r.expires = static_cast<uint32_t>(fields.expires);
    r.content_length = static_cast<uint32_t>(fields.content_length);
    r.charset = fields.charset;
    r.encoding = fields.encoding;
    const std::string letter = cacheindex::ContentLetter(cacheindex::PatternType(r.type));
    if (letter == "t") {
      r.title = TitleText(cacheindex::PageTitleOf(services, run.Flags(), r.body, letter));
    }
    warc.AddDocument(r, source);
    ++result.archived;
    if (result.archived % 10 == 0) {
      services.wait.SetLine(3, "archived: " + shell::IntToText(result.archived));
    }
  }

  std::string package;
  if (kind == ArchiveKind::kWacz) {
    PackageInfo info;
    info.software = source.software;
    info.created = request.created.value_or(source.fat_db_date);
    info.title = "Navigator cache " + source.fat_db;
    try {
      package = WaczPackage(warc, info);
    } catch (const std::runtime_error& e) {
      result.error = "Unable to make the web archive:\r\n\r\n" + std::string(e.what());
      return result;
    }
  }
  const std::string& bytes = kind == ArchiveKind::kWacz ? package : warc.bytes();
  // Written whole where OUT names a file or nothing; a device or a FIFO with
  // a reader is written into as it is.
  std::string problem;
  if (win::WriteNamedOutput(std::filesystem::path(request.out), bytes, &problem) != 0) {
    result.error = "Unable to write the web archive:\r\n\r\n" + problem;
  }
  return result;
}

std::string ArchiveResultText(const ArchiveResult& result, const std::string& out) {
  return shell::IntToText(result.archived) + " documents archived, " +
         shell::IntToText(result.without_file) + " without a cache file.\r\n\r\n" + out;
}

void ArchiveCommand(shell::Services& services, const shell::Settings& settings,
                    const shell::CommandLine& cmdline, const std::string& letters,
                    const ArchiveRequest& request) {
  services.wait.Show();
  services.wait.SetLine(2, "exporting web archive");
  const ArchiveResult result = ExportCache(services, settings, cmdline, letters, request);
  services.wait.Close();
  if (!result.error.empty()) {
    shell::ErrorBox(services, result.error);
    return;
  }
  services.ui.MessageBox(ArchiveResultText(result, request.out), pages::kResultCaption,
                         shell::Icon::Information, shell::Buttons::Ok);
}

}  // namespace archive
