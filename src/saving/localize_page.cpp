#include "saving/localize_page.h"

#include <algorithm>
#include <vector>

#include "cacheindex/index_table.h"
#include "cacheindex/scan_run.h"
#include "saving/save_set.h"
#include "saving/transfer.h"
#include "saving/web_address.h"
#include "shell/messages.h"
#include "shell/services.h"
#include "win/files/errors.h"
#include "win/files/files.h"

namespace saving {

namespace {

constexpr std::string_view kIndexPage = "index.html";

void TraceLine(shell::Services& services, const cacheindex::ScanRun& run, const std::string& text) {
  if (run.TraceMode()) services.trace.Line(text);
}

// The entries a resolved link may stand for, in table order: those of its
// URL, and for a link ending in "index.html" those of its folder URL (merged
// into merged, which the result then is).
std::span<const int> Candidates(const SaveSet& set, const std::string& resolved,
                                std::vector<int>& merged) {
  const std::span<const int> found = set.WithUrl(resolved);
  if (resolved.size() > kIndexPage.size() && resolved.ends_with(kIndexPage)) {
    const std::string folder = resolved.substr(0, resolved.size() - kIndexPage.size());
    if (folder.back() == '/') {
      const std::span<const int> more = set.WithUrl(folder);
      merged.reserve(found.size() + more.size());
      std::merge(found.begin(), found.end(), more.begin(), more.end(), std::back_inserter(merged));
      return merged;
    }
  }
  return found;
}

}  // namespace

LinkChange SwapLink(SaveSet& set, int e, const std::string& link, const std::string& resolved) {
  shell::Services& services = set.services;
  cacheindex::ScanRun& run = set.run;
  const shell::RunFlagSet& f = run.Flags();
  std::vector<int> merged;
  for (int j : Candidates(set, resolved, merged)) {
    cacheindex::IndexEntry& entry = set.table[j];
    const bool page = entry.type_letter == "t";
    if (!f.R && page && entry.save_state.empty()) continue;
    if (entry.save_state.empty()) {
      set.Transfer(j);
      if (entry.save_state.view().starts_with("-") && (page || f.P)) set.WriteIndexLine(j);
    }
    if (entry.save_state == "?") continue;
    const std::string_view name = entry.save_state.view().substr(1);
    if (run.TraceMode()) {  // the lines are not even formed otherwise
      TraceLine(services, run, "SEARCH URL =" + entry.address.str());
      TraceLine(services, run, "FILE STRING=" + link + "=  REPLACED TO=>" + std::string(name));
    }
    return {LinkChange::kLocal, LocalNameLink(name)};
  }
  if (run.TraceMode()) TraceLine(services, run, "   NOT swaped=" + resolved);
  if (f.K) {
    std::string web = WorkingLink(set.table[e].address.view(), link);
    if (!web.empty()) return {LinkChange::kReplace, std::move(web)};
  }
  return {};
}

void LocalizePage(SaveSet& set, int e) {
  shell::Services& services = set.services;
  cacheindex::ScanRun& run = set.run;
  cacheindex::IndexEntry& entry = set.table[e];
  const PageAddress address = PageAddressOf(entry.address.view());
  TraceLine(services, run,
            "\r\nADDRESS    =" + address.url + " *****  FILE=" + entry.save_state.str() + " *****");
  TraceLine(services, run, "PAGEPATH   =" + address.page_path);
  TraceLine(services, run, "PAGESERVER =" + address.server);
  const std::string name = entry.save_state.str().substr(1);
  const std::string local = run.Save.LocalDir + "\\" + name;
  const std::string temp = run.Save.LocalDir + "\\" + kRewriteTempName;
  if (win::RenameFile(services.env, local, temp) != 0) {
    // The box names what is in the way: the name the page is moved to while
    // it is rewritten, where something holds it, else the page.
    const bool blocked = win::EntryExists(services.env, temp);
    shell::FatalBox(services, "\r\nERROR: Local file not accessible : " + (blocked ? temp : local));
  }
  win::BinaryFile in;
  if (int rc = in.OpenRead(services.env, temp)) throw win::IoError(rc);
  const bool read_only = in.ReadOnlyWhenOpened();
  win::BinaryFile out;
  // The name was just moved aside: whatever holds it now is not the page.
  if (out.CreateNew(services.env, local) != 0)
    shell::FatalBox(services, "Unable to write localized file: " + local);
  entry.save_state = "*" + name;
  // The page streams through: a block read, its chunks rewritten, the
  // rewritten bytes written a block at a time. A read or write error aborts
  // the command (the I/O error report); the page as it was stays in the
  // temporary file. Whatever ends the rewrite early (that error, a fatal box
  // of a transfer) removes what was written of the new page: no part of a
  // page is left under its name.
  try {
    ChunkReader reader([&in](char* buffer, long count) {
      const long got = in.Read(buffer, count);
      if (got < 0) throw win::IoError(in.LastError());
      return got;
    });
    RewritePageLinks(
        reader, address, run.Flags().A,
        [&](const std::string& link, const std::string& resolved) {
          return SwapLink(set, e, link, resolved);
        },
        [&out](std::string_view bytes) {
          if (out.Write(bytes.data(), static_cast<long>(bytes.size())) !=
              static_cast<long>(bytes.size())) {
            throw win::IoError(out.LastError());
          }
        });
  } catch (...) {
    out.Close();
    (void)win::DeleteFile(services.env, local);
    throw;
  }
  in.Close();
  out.Close();
  // The page as read just now: its open showed what DeleteFile would look for.
  (void)win::DeleteSeenFile(services.env, temp, read_only);
  if (run.TraceMode()) {
    services.trace.Write("...Page finished, press Enter ...");
    services.trace.WaitForLine();
  }
}

}  // namespace saving
