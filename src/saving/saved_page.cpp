/*
 * Writes one HTML page that lists the "*.H" entries of the program directory and, under each,
 * links to its save index pages. The index names are formed by changing the letter before the dot
 * of the last index name, and each candidate is tested by asking for its title. The page is
 * written straight through from header to footer, and the count gathered on the way goes into the
 * closing lines.
 */
#include "saving/saved_page.h"

#include <vector>

#include "cacheindex/cache_entry.h"
#include "pages/body_tags.h"
#include "pages/output_page.h"
#include "pages/page_links.h"
#include "pages/signature_footer.h"
#include "saving/link_rewrite.h"
#include "saving/save_run.h"
#include "shell/messages.h"
#include "shell/pascal.h"
#include "shell/services.h"
#include "shell/settings.h"
#include "shell/strings.h"
#include "win/files/files.h"

namespace saving {

namespace {

constexpr const char* kSavedPageName = "SAVED.HTM";

// The entries "*.H" of the program directory in the order the platform lists
// them: folders and plain files, neither hidden nor system ones.
std::vector<std::string> SavedDirectories(shell::Services& services) {
  std::vector<std::string> names;
  win::Finder finder;
  win::SearchRec rec;
  for (int rc = finder.FindFirst(services.env, services.ProgramDir + "*.H",
                                 win::faDirectory | win::faReadOnly | win::faArchive, rec);
       rc == 0; rc = finder.FindNext(rec)) {
    // The search can still report entries with other attributes, so hidden and system ones are
    // dropped here.
    if ((rec.Attr & (win::faHidden | win::faSysFile)) == 0) names.push_back(rec.Name);
  }
  finder.FindClose();
  return names;
}

}  // namespace

void BuildSavedPage(shell::Services& services, const shell::RunLetters& letters,
                    const std::string& last_index_name) {
  // A copy of the flags, so that switching T on stays within this page.
  shell::RunFlagSet f = letters.Flags;
  f.T = true;
  pages::OutputPage page(services);
  if (page.Open(services.ProgramDir + kSavedPageName) != 0) {
    shell::FatalBox(services, std::string("Unable to write : ") + kSavedPageName);
  }
  page.WriteOrFail("<HTML>\r\n<HEAD>\r\n<TITLE>* All saved directories *</TITLE>\r\n</HEAD>\r\n");
  page.WriteOrFail(pages::SavedPageBodyTag(f));
  page.WriteOrFail(pages::GeneratedByComment());
  page.WriteOrFail("<p><IMG SRC=\"surfkico.gif\"> <H2>Saved directories and indexes</H2>" +
                   std::string(pages::kRule) + "\r\n<p><UL>\r\n");
  // Before any save run of this program run the first index name holds.
  std::string index = last_index_name.empty() ? kFirstSaveIndexName : last_index_name;
  // The position counts from 1: in "_INDEX0a.HTM" the dot is at 9, so index 7 counted from 0, dot
  // - 2, is the letter "a".
  const long dot = shell::Pos(".", index);
  int count = 0;
  const pages::PageLinks links = pages::LinksFor(f.Q, services.env, services.ProgramDir);
  for (const std::string& dir : SavedDirectories(services)) {
    page.WriteOrFail("<p>" + dir + "\r\n");
    // Without a character before the dot there is no letter to vary; the directory is then listed
    // by name alone.
    if (dot < 2) continue;
    for (char letter = 'a'; letter <= 'y'; ++letter) {
      index[static_cast<size_t>(dot - 2)] = letter;
      const std::string title =
          cacheindex::PageTitle(services, f, services.ProgramDir + dir + "\\" + index, "t");
      // The first unreadable page ends the directory's list: with a, b and d present, d is not
      // listed.
      if (title == "[?]") break;
      ++count;
      // Only the folder name goes through LocalNameLink; the index name is appended as it is.
      const std::string link =
          f.Q ? links.Relative(dir + "/" + index) : LocalNameLink(dir) + "/" + index;
      page.WriteOrFail("<LI><A HREF=\"" + link + "\"> <b>" + title + "</b>" + "</A>" + "\r\n");
    }
  }
  page.WriteOrFail("\r\n</UL>\r\n" + std::string(pages::kRule) +
                   "<p><b>Total indexes: " + shell::IntToText(count) + "</b>" + "\r\n<p>");
  pages::WriteSignatureFooter(page);
  page.Close();
}

}  // namespace saving
