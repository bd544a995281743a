#include "cacheindex/cache_index_page.h"

#include "cacheindex/cache_entry.h"
#include "cacheindex/cache_scanner.h"
#include "cacheindex/index_table.h"
#include "cacheindex/records_report.h"
#include "cacheindex/save_request.h"
#include "cacheindex/scan_command.h"
#include "pages/body_tags.h"
#include "pages/link_bar.h"
#include "pages/output_page.h"
#include "pages/signature_footer.h"
#include "shell/app.h"
#include "shell/messages.h"
#include "shell/strings.h"

namespace cacheindex {

using pages::WriteOrFail;
using pages::WriteSignatureFooter;

namespace {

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

std::string EscapeForLink(std::string_view address) { return Escape(address, "%22", "%3C", "%3E"); }

std::string EscapeForText(std::string_view address) {
  return Escape(address, "&quot;", "&lt;", "&gt;");
}

void SetFatDateText(shell::App& app, std::string text) { app.FatDateText = std::move(text); }

const std::string& FatDateText(const shell::App& app) { return app.FatDateText; }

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

void WriteIndexLine(shell::App& app, IndexLineState& lines, const std::string& name,
                    std::string_view letter, const std::string& href, const std::string& shown,
                    std::optional<int32_t> date_stamp, const std::string* head) {
  const shell::Settings& s = app.settings;
  const shell::RunFlagSet& f = s.RunFlags;
  const std::string file = s.NavigatorDir + "CACHE\\" + name;
  // A cached file that is no HTML page has no title of its own; with host
  // links nothing at all is written for it.
  const bool untitled = f.T && f.Q && (letter.empty() || letter[0] != 't');
  std::string title =
      head != nullptr ? PageTitleOf(app, *head, letter) : PageTitle(app, file, letter);
  // The pieces of the line are gathered and written with one WriteOrFail:
  // the same bytes, one flush per line.
  std::string out;
  if (s.SortMode == 2) {
    // A stamp of 0 means the file was gone when the table was filled: ask again.
    std::string d = date_stamp && *date_stamp != 0
                        ? DateStampText(static_cast<uint32_t>(*date_stamp))
                        : FileDateText(app, file);
    if (d != lines.last_date) out += "<p>" + d;
    lines.last_date = std::move(d);
  }
  std::string server = ServerPart(shown);
  if (f.S && server != lines.last_server) out += "<p>";
  out += "\r\n<LI><A HREF=\"" +
         EscapeForLink(pages::LinksFor(f.Q, app.env, s.ProgramDir).Address(href)) + "\"";
  if (f.W) out += " target=\"_new\" ";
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
  WriteOrFail(app, out);
}

void WriteCacheIndexHeader(shell::App& app) {
  WriteOrFail(app, "<HTML>\r\n<HEAD>\r\n<TITLE>* Local cache contents *</TITLE>\r\n</HEAD>\r\n" +
                       pages::CacheIndexBodyTag(app.settings.RunFlags));
  WriteOrFail(app, std::string(pages::GeneratedByComment()) +
                       pages::CacheIndexLinkBar(app.settings.NavigatorDir,
                                                pages::LinksFor(app.settings.RunFlags.Q, app.env,
                                                                app.settings.ProgramDir)));
  WriteOrFail(app, std::string("<H2> This is what is available in local cache</H2>\r\n") +
                       std::string(pages::kRule) + "\r\n<p>\r\n<UL>\r\n");
}

void WriteCacheIndexFooter(shell::App& app, int result) {
  WriteOrFail(app, "\r\n</UL>\r\n" + std::string(pages::kRule) + "\r\n<p><b>Addresses: " +
                       shell::IntToText(result) + ",  On date: " + FatDateText(app) +
                       ",   Sorted by: " + std::string(SortName(app.settings.SortMode)) +
                       "</b><p>" + "\r\n");
  WriteSignatureFooter(app);
}

void SortForRun(shell::App& app, IndexTable& table) {
  const shell::Settings& s = app.settings;
  if (s.RunFlags.L) {
    const std::string& address = app.save.SaveAddress;
    if (address != "/" && address.find(',') == std::string::npos) return;
  }
  if (s.SortMode == 1) table.SortByServer(table.Count());
  if (s.SortMode == 2) table.SortByDate(table.Count());
}

std::string RecordsReportPath(const shell::App& app) {
  return app.settings.ProgramDir + "cache.csv";
}

void BuildCacheIndex(shell::App& app, int& result, SaveRequest& saving) {
  result = 0;
  IndexTable table;
  IndexLineState lines;
  if (!table.Allocate()) {
    result = kScanNoMemory;
    return;
  }
  const bool save_mode = app.settings.RunFlags.L;
  if (!save_mode) WriteCacheIndexHeader(app);
  app.wait.SetLine(3, "getting cache information");
  // The records report: cache.csv beside CACHE.HTM with letter v, and the
  // file named for the run.
  std::optional<RecordsReport> report;
  if (app.settings.RunFlags.V || !app.records_report.File.empty()) {
    report.emplace(app.env, app.settings.NavigatorDir + "CACHE\\", save_mode);
    if (app.settings.RunFlags.V) report->AddOwnOutput(RecordsReportPath(app));
    if (!app.records_report.File.empty()) report->AddNamedOutput(app.records_report.File);
  }
  ScanCacheIndex(app, table, lines, result, report ? &*report : nullptr);
  app.FatFile.Close();
  if (report) {
    std::string failed;
    app.records_report.Summary = report->Summary();
    if (!report->Finish(failed)) {
      shell::ErrorBox(app, "Unable to write records report:\r\n\r\n" + failed);
    }
  }
  app.wait.SetLine(3, "sorting");
  SortForRun(app, table);
  if (save_mode) {
    if (table.Full()) {
      shell::InfoBox(app, "SAVING MIGHT BE INCOMPLETE:\r\nCache has more than: " +
                              shell::IntToText(IndexTable::kCapacity) + " files");
    }
    result = saving.SaveRun(app, table, lines);
  } else {
    for (int i = 1; i <= table.Count(); ++i) {
      const IndexEntry& e = table[i];
      std::optional<int32_t> known;
      if (app.settings.SortMode == 2) known = e.date;
      WriteIndexLine(app, lines, e.name.str(), e.type_letter.view(), e.address.str(),
                     e.address.str(), known);
    }
    WriteCacheIndexFooter(app, result);
    app.OutputPage.Close();
  }
  table.Free();
}

}  // namespace cacheindex
