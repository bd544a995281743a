#include "saving/save_run.h"

#include <algorithm>

#include "cacheindex/cache_entry.h"
#include "cacheindex/cache_index_page.h"
#include "cacheindex/index_table.h"
#include "cacheindex/scan_run.h"
#include "pages/body_tags.h"
#include "pages/icon.h"
#include "pages/link_bar.h"
#include "pages/output_page.h"
#include "pages/signature_footer.h"
#include "saving/local_name.h"
#include "saving/localize_page.h"
#include "saving/save_set.h"
#include "saving/transfer.h"
#include "shell/messages.h"
#include "shell/pascal.h"
#include "shell/services.h"
#include "shell/strings.h"
#include "win/files/files.h"

namespace saving {

namespace {

constexpr size_t kHeadingMax = 150;

// The first character of save_state is a mark and the local name follows it: "-" is copied, "*" is
// a page already rewritten. Empty means not transferred, and "?" is not a saved file either.
bool Saved(const cacheindex::IndexEntry& e) {
  const std::string_view s = e.save_state.view();
  return !s.empty() && (s[0] == '-' || s[0] == '*');
}

std::string Heading(const std::string& address) {
  std::string heading = address == "/" ? "all pages" : address;
  // Going on at + 2 steps over the comma and the blank just inserted, so "A,B" becomes "A, B" and
  // no comma is handled twice.
  for (size_t at = heading.find(','); at != std::string::npos; at = heading.find(',', at + 2)) {
    heading.insert(at + 1, " ");
  }
  if (heading.size() > kHeadingMax) heading = heading.substr(0, kHeadingMax) + "...";
  return heading;
}

// The save index pages older than this run's, newest first, under "old
// indexes in this directory:".
void ListOldIndexes(shell::Services& services, cacheindex::ScanRun& run) {
  std::string name = run.Save.SaveIndexName;
  const long dot = shell::Pos(".", name);
  if (dot < 2) return;
  const char letter = name[static_cast<size_t>(dot - 2)];
  if (letter == 'z') {
    shell::InfoBox(services,
                   "There are too many indexes in this directory!\r\nUse new directory next time "
                   "or delete existing files");
  }
  run.Page.WriteOrFail("<p> <h3>old indexes in this directory:</h3>");
  const pages::PageLinks links =
      pages::LinksFor(run.Flags().Q, services.env, run.Save.LocalDir + "\\");
  for (char l = static_cast<char>(letter - 1); l >= 'a'; --l) {
    name[static_cast<size_t>(dot - 2)] = l;
    const std::string title =
        cacheindex::PageTitle(services, run.Flags(), run.Save.LocalDir + "\\" + name, "t");
    run.Page.WriteOrFail("<LI><A HREF=\"" + links.Relative(name) + "\"> <b>" + title + "</b> " +
                         name + "</A>" + "\r\n");
  }
}

}  // namespace

// A cache file name that would lead out of the cache folder is never used.
void EraseFromCache(shell::Services& services, cacheindex::ScanRun& run,
                    cacheindex::IndexTable& table) {
  const shell::RunFlagSet& f = run.Flags();
  int left = 0;  // cache files to be erased that are still there
  for (int i = 1; i <= table.Count(); ++i) {
    const cacheindex::IndexEntry& e = table[i];
    bool erase = Saved(e);
    if (e.save_state == "?") erase = f.J;
    if (e.save_state.empty()) {
      erase = MatchSaveAddress(run.Save.SaveAddress, shell::UpperAscii(e.address.view()));
    }
    const std::string name = e.name.str();
    if (!erase || !CacheNameStaysInCache(name)) continue;
    // After the first file that cannot be erased the pass only counts.
    if (left > 0 || win::DeleteFile(services.env, run.NavigatorDir + "CACHE\\" + name) != 0) ++left;
  }
  if (left > 0) {
    shell::ErrorBox(services, shell::IntToText(left) +
                                  (left == 1 ? " cache file" : " cache files") +
                                  " could not be erased!\r\nThe cache is not emptied.");
  } else if (run.Save.SaveAddress == "/") {
    shell::InfoBox(services,
                   "Cache is emptied!\r\nTo start new cache go to Navigator Options/Network "
                   "preferences/Cache and Clear disk cache.");
  }
}

// The index page, icon and background picture stay.
void EraseLocalCopies(shell::Services& services, const cacheindex::ScanRun& run,
                      cacheindex::IndexTable& table) {
  for (int i = 1; i <= table.Count(); ++i) {
    const cacheindex::IndexEntry& e = table[i];
    if (!Saved(e)) continue;
    const std::string path = run.Save.LocalDir + "\\" + e.save_state.str().substr(1);
    if (win::DeleteFile(services.env, path) != 0) break;
  }
}

// Tries the comma-separated parts in turn as plain substrings. For "NEWS,SPORT", p is 5: "NEWS" is
// tried, five characters go, and "SPORT" is tried last. Case counts here, and the callers pass url
// in upper case.
bool MatchSaveAddress(std::string_view address, std::string_view url) {
  if (address == "/") return true;
  std::string rest(address);
  for (;;) {
    // Below 2 there is no comma or it comes first; the rest is then tried whole, comma included. A
    // trailing comma leaves an empty rest, which matches nothing.
    const long p = shell::Pos(",", rest);
    // An empty text is found nowhere.
    if (p < 2) return shell::Pos(rest, url) > 0;
    if (shell::Pos(shell::Copy(rest, 1, p - 1), url) > 0) return true;
    shell::Delete(rest, 1, p);
  }
}

void WriteSaveIndexHeader(shell::Services& services, cacheindex::ScanRun& run) {
  const shell::RunFlagSet& f = run.Flags();
  const std::string heading = Heading(run.Save.SaveAddress);
  const std::string page = run.Save.LocalDir + "\\" + run.Save.SaveIndexName;
  if (run.Page.OpenAsNamed(page) != 0) {
    shell::FatalBox(services, "Unable to write : " + run.Save.SaveIndexName);
  }
  run.Page.WriteOrFail("<HTML>\r\n<HEAD>\r\n<TITLE>* Save: " + heading + " *</TITLE>" + "\r\n");
  run.Page.WriteOrFail("</HEAD>\r\n" + pages::SaveIndexBodyTag(f));
  run.Page.WriteOrFail(pages::SaveIndexGeneratedByComment());
  run.Page.WriteOrFail(
      pages::SaveIndexBackLink(pages::LinksFor(f.Q, services.env, run.Save.LocalDir + "\\")));
  run.Page.WriteOrFail(f.M ? "<H2>Moved: " : f.J ? "<H2>Deleted: " : "<H2>Local copy of: ");
  run.Page.WriteOrFail(heading + "</H2>" + "\r\n" + std::string(pages::kRule) + "\r\n" + "<p>" +
                       "<UL>" + "\r\n");
  pages::WriteIconFile(services.env, run.Save.LocalDir + "\\surfkico.gif");
  if (f.B) {
    (void)BlockCopy(services, run, services.ProgramDir + "bkground.jpg",
                    run.Save.LocalDir + "\\bkground.jpg");
  }
}

void WriteSaveIndexFooter(cacheindex::ScanRun& run, int matched_pages, int localized_pages) {
  const long kilobytes = run.Save.TransferredBytes / 1024;
  run.Page.WriteOrFail("</UL>\r\n" + std::string(pages::kRule) +
                       "\r\n<p><b>Matched / total pages: " + std::to_string(matched_pages) + "/" +
                       std::to_string(localized_pages) + "\r\n" + ",  Transfered files / kbytes: " +
                       std::to_string(run.Save.TransferredFiles) + "/" + std::to_string(kilobytes) +
                       ",  On date: " + run.FatDateText);
  run.Page.WriteOrFail("</b>\r\n<p>");
  pages::WriteSignatureFooter(run.Page);
  run.Page.Close();
}

int SaveRun(shell::Services& services, cacheindex::ScanRun& run, cacheindex::IndexTable& table,
            cacheindex::IndexLineState& lines) {
  cacheindex::SaveRunState& save = run.Save;
  const shell::RunFlagSet& f = run.Flags();
  const int count = table.Count();
  for (int i = 1; i <= count; ++i) table[i].save_state = "";
  save.TransferredFiles = 0;
  save.TransferredBytes = 0;
  int matched = 0;
  lines.last_server.clear();
  save.SaveIndexName = kFirstSaveIndexName;
  if (save.KeepExistingFiles) MakeUniqueName(services, run, save.SaveIndexName);
  SaveSet set(services, run, table, lines);

  services.wait.SetLine(3, "finding pages");
  for (int i = 1; i <= count; ++i) {
    cacheindex::IndexEntry& e = table[i];
    if (!(e.type_letter == "t") && !f.P) continue;
    if (!MatchSaveAddress(save.SaveAddress, shell::UpperAscii(e.address.view()))) continue;
    set.Transfer(i);
    if (!e.save_state.view().starts_with("-")) continue;
    if (matched == 0) WriteSaveIndexHeader(services, run);
    ++matched;
    set.WriteIndexLine(i);
  }

  services.wait.SetLine(3, "localizing pages");
  int localized = 0;
  if (count >= 1 && matched >= 1) {
    if (f.R) run.Page.WriteOrFail("<p> <h3>followed links:</h3>");
    // Rewriting a page can transfer further pages anywhere in the table, so
    // every rewrite starts the search again from the first entry; the pass
    // ends after a full search finds no page left. The entries before the
    // page just rewritten held none, so the search goes on from there unless
    // the rewrite transferred a page before it.
    (void)set.TakeLowestNewPage();
    int i = 0;
    do {
      ++i;
      cacheindex::IndexEntry& e = table[i];
      if (e.type_letter == "t" && e.save_state.view().starts_with("-")) {
        LocalizePage(set, i);
        ++localized;
        if (localized % 10 == 0) services.wait.SetLine(3, "pages: " + shell::IntToText(localized));
        i = std::min(i, set.TakeLowestNewPage()) - 1;
      }
    } while (i != count);
    if (save.KeepExistingFiles) ListOldIndexes(services, run);
    WriteSaveIndexFooter(run, matched, localized);
  }

  if (f.M || f.J) EraseFromCache(services, run, table);
  if (f.J) EraseLocalCopies(services, run, table);
  if (matched == 0) (void)win::RemoveDir(services.env, save.LocalDir);
  save.LocalDirLock.Unlock();
  return static_cast<int>(save.TransferredFiles);
}

}  // namespace saving
