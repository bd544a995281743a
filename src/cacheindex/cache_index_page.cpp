/*
 * Turns the entries of Navigator's cache into an HTML index page or a save run. BuildCacheIndex
 * fills a table through the scan and sorts it, then writes header, entry lines and footer, or
 * hands the table to the save request when flag L is set. WriteIndexLine compares an entry with
 * the date and server that IndexLineState keeps from the line before, so paragraph breaks mark
 * groups only as far as the table order brings equal values together. ScanRun supplies the flags,
 * letters and output page.
 */
#include "cacheindex/cache_index_page.h"

#include "cacheindex/cache_entry.h"
#include "cacheindex/cache_scanner.h"
#include "cacheindex/index_table.h"
#include "cacheindex/records_report.h"
#include "cacheindex/save_request.h"
#include "cacheindex/scan_command.h"
#include "cacheindex/scan_run.h"
#include "pages/body_tags.h"
#include "pages/link_bar.h"
#include "pages/output_page.h"
#include "pages/signature_footer.h"
#include "shell/messages.h"
#include "shell/services.h"
#include "shell/strings.h"
#include "win/files/binary_file.h"

namespace cacheindex {

using pages::WriteSignatureFooter;

namespace {

// Works in a single pass, so a % or & brought in by a replacement is not escaped again.
std::string Escape(std::string_view s, const char* quote, const char* less, const char* greater) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    switch (ch) {
      case '"':
        out += quote;
        break;
      case '<':
        out += less;
        break;
      case '>':
        out += greater;
        break;
      default:
        out += ch;
    }
  }
  return out;
}

}  // namespace

// Percent codes keep the address inside the quoted HREF: a"b<c becomes a%22b%3Cc.
std::string EscapeForLink(std::string_view address) { return Escape(address, "%22", "%3C", "%3E"); }

std::string EscapeForText(std::string_view address) {
  return Escape(address, "&quot;", "&lt;", "&gt;");
}

std::string_view SortName(int sort_mode) {
  switch (sort_mode) {
    case 1:
      return "server address";
    case 2:
      return "surfing date";
    default:
      return "unsorted";
  }
}

// href becomes the link target, while shown gives the server part and the visible address. With a
// null head the title is read from the cached file, otherwise from the bytes head holds.
// date_stamp counts only in sort mode 2. The same lines object must serve the whole page, or the
// grouping breaks.
void WriteIndexLine(shell::Services& services, ScanRun& run, IndexLineState& lines,
                    const std::string& name, std::string_view letter, const std::string& href,
                    const std::string& shown, std::optional<int32_t> date_stamp,
                    const std::string* head) {
  const shell::RunFlagSet& f = run.Flags();
  const std::string file = run.NavigatorDir + "CACHE\\" + name;
  // A cached file that is no HTML page has no title of its own; with host
  // links nothing at all is written for it.
  const bool untitled = f.T && f.Q && (letter.empty() || letter[0] != 't');
  std::string title = head != nullptr ? PageTitleOf(services, f, *head, letter)
                                      : PageTitle(services, f, file, letter);
  // The pieces of the line are gathered and written with one WriteOrFail:
  // the same bytes, one flush per line.
  std::string out;
  // A stamp of 0x28210000, for example, gives year 20 + 1980, month 1 and day 1, thus 1/1/2000. A
  // paragraph with the date opens only when this text differs from that of the line before.
  if (run.Letters.SortMode == 2) {
    // A stamp of 0 means the file was gone when the table was filled: ask again.
    std::string d = date_stamp && *date_stamp != 0
                        ? DateStampText(static_cast<uint32_t>(*date_stamp))
                        : FileDateText(services.env, file);
    if (d != lines.last_date) out += "<p>" + d;
    lines.last_date = std::move(d);
  }
  std::string server = ServerPart(shown);
  if (f.S && server != lines.last_server) out += "<p>";
  out += "\r\n<LI><A HREF=\"" +
         EscapeForLink(pages::LinksFor(f.Q, services.env, services.ProgramDir).Address(href)) +
         "\"";
  if (f.W) out += " target=\"_new\" ";
  // An HTML page whose title text is empty shows its server in parentheses, so the link still has
  // something to click. This must come before the move below, which gives the server text away.
  if (f.T && title.empty() && !untitled) title = "(" + EscapeForText(server) + ")";
  lines.last_server = std::move(server);
  if (!title.empty()) title = "<b>" + title + "</b>";
  out += "> " + title;
  if (f.A) {
    out += " ";
    if (!title.empty()) out += " ...";
    out += EscapeForText(shown) + "</A>";
  } else {
    out += "</A>";
  }
  run.Page.WriteOrFail(out);
}

// Leaves the UL list open for the index lines; WriteCacheIndexFooter closes it.
void WriteCacheIndexHeader(shell::Services& services, ScanRun& run) {
  pages::OutputPage& page = run.Page;
  page.WriteOrFail("<HTML>\r\n<HEAD>\r\n<TITLE>* Local cache contents *</TITLE>\r\n</HEAD>\r\n" +
                   pages::CacheIndexBodyTag(run.Flags()));
  page.WriteOrFail(
      std::string(pages::GeneratedByComment()) +
      pages::CacheIndexLinkBar(run.NavigatorDir,
                               pages::LinksFor(run.Flags().Q, services.env, services.ProgramDir)));
  page.WriteOrFail(std::string("<H2> This is what is available in local cache</H2>\r\n") +
                   std::string(pages::kRule) + "\r\n<p>\r\n<UL>\r\n");
}

void WriteCacheIndexFooter(ScanRun& run, int result) {
  run.Page.WriteOrFail(
      "\r\n</UL>\r\n" + std::string(pages::kRule) +
      "\r\n<p><b>Addresses: " + shell::IntToText(result) + ",  On date: " + run.FatDateText +
      ",   Sorted by: " + std::string(SortName(run.Letters.SortMode)) + "</b><p>" + "\r\n");
  WriteSignatureFooter(run.Page);
}

// With flag L, a save address other than "/" and without a comma keeps the table in the order it
// was filled. Otherwise mode 1 sorts by server, mode 2 by date, and other modes change nothing.
void SortForRun(const ScanRun& run, IndexTable& table) {
  if (run.Flags().L) {
    const std::string& address = run.Save.SaveAddress;
    if (address != "/" && address.find(',') == std::string::npos) return;
  }
  if (run.Letters.SortMode == 1) table.SortByServer(table.Count());
  if (run.Letters.SortMode == 2) table.SortByDate(table.Count());
}

std::string RecordsReportPath(const shell::Services& services) {
  return services.ProgramDir + "cache.csv";
}

void BuildCacheIndex(shell::Services& services, ScanRun& run, int& result, SaveRequest& saving) {
  result = 0;
  IndexTable table;
  IndexLineState lines;
  if (!table.Allocate()) {
    result = kScanNoMemory;
    return;
  }
  const bool save_mode = run.Flags().L;
  if (!save_mode) WriteCacheIndexHeader(services, run);
  services.wait.SetLine(3, "getting cache information");
  // The records report: cache.csv beside CACHE.HTM with letter v, and the
  // file named for the run.
  std::optional<RecordsReport> report;
  RecordsReportRequest& request = run.Report;
  if (run.Flags().V || !request.File.empty()) {
    report.emplace(services.env, run.NavigatorDir + "CACHE\\", save_mode);
    if (run.Flags().V) report->AddOwnOutput(RecordsReportPath(services));
    if (!request.File.empty()) report->AddNamedOutput(request.File);
  }
  // Fills table and result; the report pointer is null when neither letter v nor a file name asked
  // for a report.
  ScanCacheIndex(services, run, table, lines, result, report ? &*report : nullptr);
  run.FatFile().Close();
  if (report) {
    std::string failed;
    const std::string summary = report->Summary();
    // The summary line stands for a report written: none after a failure.
    if (report->Finish(failed)) {
      request.Summary = summary;
    } else {
      // A failed report does not end the run: sorting and the page or save still follow.
      shell::ErrorBox(services, "Unable to write records report:\r\n\r\n" + failed);
    }
  }
  services.wait.SetLine(3, "sorting");
  SortForRun(run, table);
  if (save_mode) {
    if (table.Full()) {
      shell::InfoBox(services, "SAVING MIGHT BE INCOMPLETE:\r\nCache has more than: " +
                                   shell::IntToText(IndexTable::kCapacity) + " files");
    }
    // Replaces the scan's result, so the caller sees what the save returned.
    result = saving.SaveRun(services, run, table, lines);
  } else {
    // The table counts from 1, so Count() itself is the last index.
    for (int i = 1; i <= table.Count(); ++i) {
      const IndexEntry& e = table[i];
      std::optional<int32_t> known;
      if (run.Letters.SortMode == 2) known = e.date;
      WriteIndexLine(services, run, lines, e.name.str(), e.type_letter.view(), e.address.str(),
                     e.address.str(), known);
    }
    WriteCacheIndexFooter(run, result);
    run.Page.Close();
  }
  // Comes last because the save and the index lines still read the table.
  table.Free();
}

}  // namespace cacheindex
