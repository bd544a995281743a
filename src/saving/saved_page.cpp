#include "saving/saved_page.h"

#include <vector>

#include "cacheindex/cache_entry.h"
#include "pages/body_tags.h"
#include "pages/output_page.h"
#include "pages/page_links.h"
#include "pages/signature_footer.h"
#include "saving/link_rewrite.h"
#include "saving/save_run.h"
#include "shell/app.h"
#include "shell/messages.h"
#include "shell/pascal.h"
#include "shell/settings.h"
#include "shell/strings.h"
#include "win/files.h"

namespace saving {

namespace {

constexpr const char* kSavedPageName = "SAVED.HTM";

// The entries "*.H" of the program directory in the order the platform lists
// them: folders and plain files, neither hidden nor system ones.
std::vector<std::string> SavedDirectories(shell::App& app) {
  std::vector<std::string> names;
  win::Finder finder;
  win::SearchRec rec;
  for (int rc = finder.FindFirst(app.env, app.settings.ProgramDir + "*.H",
                                 win::faDirectory | win::faReadOnly | win::faArchive, rec);
       rc == 0; rc = finder.FindNext(rec)) {
    if ((rec.Attr & (win::faHidden | win::faSysFile)) == 0) names.push_back(rec.Name);
  }
  finder.FindClose();
  return names;
}

}  // namespace

void BuildSavedPage(shell::App& app, const std::string& letters) {
  shell::ParseRunLetters(app, letters);
  app.settings.RunFlags.T = true;
  const shell::RunFlagSet& f = app.settings.RunFlags;
  if (pages::OpenOutputPage(app, app.settings.ProgramDir + kSavedPageName) != 0) {
    shell::FatalBox(app, std::string("Unable to write : ") + kSavedPageName);
  }
  pages::WriteOrFail(app,
                     "<HTML>\r\n<HEAD>\r\n<TITLE>* All saved directories *</TITLE>\r\n</HEAD>\r\n");
  pages::WriteOrFail(app, pages::SavedPageBodyTag(f));
  pages::WriteOrFail(app, pages::GeneratedByComment());
  pages::WriteOrFail(app, "<p><IMG SRC=\"surfkico.gif\"> <H2>Saved directories and indexes</H2>" +
                              std::string(pages::kRule) + "\r\n<p><UL>\r\n");
  // Before any save run of this program run the first index name holds.
  std::string index = app.save.SaveIndexName.empty() ? kFirstSaveIndexName : app.save.SaveIndexName;
  const long dot = shell::Pos(".", index);
  int count = 0;
  const pages::PageLinks links = pages::LinksFor(f.Q, app.env, app.settings.ProgramDir);
  for (const std::string& dir : SavedDirectories(app)) {
    pages::WriteOrFail(app, "<p>" + dir + "\r\n");
    if (dot < 2) continue;
    for (char letter = 'a'; letter <= 'y'; ++letter) {
      index[static_cast<size_t>(dot - 2)] = letter;
      const std::string title =
          cacheindex::PageTitle(app, app.settings.ProgramDir + dir + "\\" + index, "t");
      if (title == "[?]") break;
      ++count;
      const std::string link =
          f.Q ? links.Relative(dir + "/" + index) : LocalNameLink(dir) + "/" + index;
      pages::WriteOrFail(app,
                         "<LI><A HREF=\"" + link + "\"> <b>" + title + "</b>" + "</A>" + "\r\n");
    }
  }
  pages::WriteOrFail(app, "\r\n</UL>\r\n" + std::string(pages::kRule) + "<p><b>Total indexes: " +
                              shell::IntToText(count) + "</b>" + "\r\n<p>");
  pages::WriteSignatureFooter(app);
  app.OutputPage.Close();
}

}  // namespace saving
