#include "saving/save_run.h"

#include <algorithm>

#include "cacheindex/cache_entry.h"
#include "cacheindex/cache_index_page.h"
#include "cacheindex/index_table.h"
#include "pages/body_tags.h"
#include "pages/icon.h"
#include "pages/link_bar.h"
#include "pages/output_page.h"
#include "pages/signature_footer.h"
#include "saving/local_name.h"
#include "saving/localize_page.h"
#include "saving/save_set.h"
#include "saving/transfer.h"
#include "shell/app.h"
#include "shell/messages.h"
#include "shell/pascal.h"
#include "shell/strings.h"
#include "win/files.h"

namespace saving {

namespace {

constexpr size_t kHeadingMax = 150;

bool Saved(const cacheindex::IndexEntry& e) {
  const std::string_view s = e.save_state.view();
  return !s.empty() && (s[0] == '-' || s[0] == '*');
}

std::string Heading(const std::string& address) {
  std::string heading = address == "/" ? "all pages" : address;
  for (size_t at = heading.find(','); at != std::string::npos; at = heading.find(',', at + 2)) {
    heading.insert(at + 1, " ");
  }
  if (heading.size() > kHeadingMax) heading = heading.substr(0, kHeadingMax) + "...";
  return heading;
}

// The save index pages older than this run's, newest first, under "old
// indexes in this directory:".
void ListOldIndexes(shell::App& app) {
  std::string name = app.save.SaveIndexName;
  const long dot = shell::Pos(".", name);
  if (dot < 2) return;
  const char letter = name[static_cast<size_t>(dot - 2)];
  if (letter == 'z') {
    shell::InfoBox(app,
                   "There are too many indexes in this directory!\r\nUse new directory next time "
                   "or delete existing files");
  }
  pages::WriteOrFail(app, "<p> <h3>old indexes in this directory:</h3>");
  const pages::PageLinks links =
      pages::LinksFor(app.settings.RunFlags.Q, app.env, app.save.LocalDir + "\\");
  for (char l = static_cast<char>(letter - 1); l >= 'a'; --l) {
    name[static_cast<size_t>(dot - 2)] = l;
    const std::string title = cacheindex::PageTitle(app, app.save.LocalDir + "\\" + name, "t");
    pages::WriteOrFail(app, "<LI><A HREF=\"" + links.Relative(name) + "\"> <b>" + title + "</b> " +
                                name + "</A>" + "\r\n");
  }
}

}  // namespace

// A cache file name that would lead out of the cache folder is never used.
void EraseFromCache(shell::App& app, cacheindex::IndexTable& table) {
  const shell::RunFlagSet& f = app.settings.RunFlags;
  for (int i = 1; i <= table.Count(); ++i) {
    const cacheindex::IndexEntry& e = table[i];
    bool erase = Saved(e);
    if (e.save_state == "?") erase = f.J;
    if (e.save_state.empty()) {
      erase = MatchSaveAddress(app.save.SaveAddress, shell::UpperAscii(e.address.view()));
    }
    const std::string name = e.name.str();
    if (!erase || !CacheNameStaysInCache(name)) continue;
    if (win::DeleteFile(app.env, app.settings.NavigatorDir + "CACHE\\" + name) != 0) break;
  }
  if (app.save.SaveAddress == "/") {
    shell::InfoBox(app,
                   "Cache is emptied!\r\nTo start new cache go to Navigator Options/Network "
                   "preferences/Cache and Clear disk cache.");
  }
}

// The index page, icon and background picture stay.
void EraseLocalCopies(shell::App& app, cacheindex::IndexTable& table) {
  for (int i = 1; i <= table.Count(); ++i) {
    const cacheindex::IndexEntry& e = table[i];
    if (!Saved(e)) continue;
    const std::string path = app.save.LocalDir + "\\" + e.save_state.str().substr(1);
    if (win::DeleteFile(app.env, path) != 0) break;
  }
}

bool MatchSaveAddress(std::string_view address, std::string_view url) {
  if (address == "/") return true;
  std::string rest(address);
  for (;;) {
    const long p = shell::Pos(",", rest);
    // An empty text is found nowhere.
    if (p < 2) return shell::Pos(rest, url) > 0;
    if (shell::Pos(shell::Copy(rest, 1, p - 1), url) > 0) return true;
    shell::Delete(rest, 1, p);
  }
}

void WriteSaveIndexHeader(shell::App& app) {
  const shell::RunFlagSet& f = app.settings.RunFlags;
  const std::string heading = Heading(app.save.SaveAddress);
  const std::string page = app.save.LocalDir + "\\" + app.save.SaveIndexName;
  if (pages::OpenOutputPageAsNamed(app, page) != 0) {
    shell::FatalBox(app, "Unable to write : " + app.save.SaveIndexName);
  }
  pages::WriteOrFail(app, "<HTML>\r\n<HEAD>\r\n<TITLE>* Save: " + heading + " *</TITLE>" + "\r\n");
  pages::WriteOrFail(app, "</HEAD>\r\n" + pages::SaveIndexBodyTag(f));
  pages::WriteOrFail(app, pages::SaveIndexGeneratedByComment());
  pages::WriteOrFail(
      app, pages::SaveIndexBackLink(pages::LinksFor(f.Q, app.env, app.save.LocalDir + "\\")));
  pages::WriteOrFail(app, f.M ? "<H2>Moved: " : f.J ? "<H2>Deleted: " : "<H2>Local copy of: ");
  pages::WriteOrFail(app, heading + "</H2>" + "\r\n" + std::string(pages::kRule) + "\r\n" + "<p>" +
                              "<UL>" + "\r\n");
  pages::WriteIconFile(app, app.save.LocalDir + "\\surfkico.gif");
  if (f.B) {
    (void)BlockCopy(app, app.settings.ProgramDir + "bkground.jpg",
                    app.save.LocalDir + "\\bkground.jpg");
  }
}

void WriteSaveIndexFooter(shell::App& app, int matched_pages, int localized_pages) {
  const long kilobytes = app.save.TransferredBytes / 1024;
  pages::WriteOrFail(
      app, "</UL>\r\n" + std::string(pages::kRule) + "\r\n<p><b>Matched / total pages: " +
               std::to_string(matched_pages) + "/" + std::to_string(localized_pages) + "\r\n" +
               ",  Transfered files / kbytes: " + std::to_string(app.save.TransferredFiles) + "/" +
               std::to_string(kilobytes) + ",  On date: " + cacheindex::FatDateText(app));
  pages::WriteOrFail(app, "</b>\r\n<p>");
  pages::WriteSignatureFooter(app);
  app.OutputPage.Close();
}

int SaveRun(shell::App& app, cacheindex::IndexTable& table, cacheindex::IndexLineState& lines) {
  shell::SaveRunState& save = app.save;
  const shell::RunFlagSet& f = app.settings.RunFlags;
  const int count = table.Count();
  for (int i = 1; i <= count; ++i) table[i].save_state = "";
  save.TransferredFiles = 0;
  save.TransferredBytes = 0;
  int matched = 0;
  lines.last_server.clear();
  save.SaveIndexName = kFirstSaveIndexName;
  if (save.KeepExistingFiles) MakeUniqueName(app, save.SaveIndexName);
  SaveSet set(app, table, lines);

  app.wait.SetLine(3, "finding pages");
  for (int i = 1; i <= count; ++i) {
    cacheindex::IndexEntry& e = table[i];
    if (!(e.type_letter == "t") && !f.P) continue;
    if (!MatchSaveAddress(save.SaveAddress, shell::UpperAscii(e.address.view()))) continue;
    set.Transfer(i);
    if (!e.save_state.view().starts_with("-")) continue;
    if (matched == 0) WriteSaveIndexHeader(app);
    ++matched;
    set.WriteIndexLine(i);
  }

  app.wait.SetLine(3, "localizing pages");
  int localized = 0;
  if (count >= 1 && matched >= 1) {
    if (f.R) pages::WriteOrFail(app, "<p> <h3>followed links:</h3>");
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
        if (localized % 10 == 0) app.wait.SetLine(3, "pages: " + shell::IntToText(localized));
        i = std::min(i, set.TakeLowestNewPage()) - 1;
      }
    } while (i != count);
    if (save.KeepExistingFiles) ListOldIndexes(app);
    WriteSaveIndexFooter(app, matched, localized);
  }

  if (f.M || f.J) EraseFromCache(app, table);
  if (f.J) EraseLocalCopies(app, table);
  if (matched == 0) (void)win::RemoveDir(app.env, save.LocalDir);
  return static_cast<int>(save.TransferredFiles);
}

}  // namespace saving
