/*
 * Hands the steps of a save request to the free functions of this namespace, adding the diskette
 * prompt before preparation and composing the result text itself.
 */
#include "saving/save_pages.h"

#include "pages/result_report.h"
#include "saving/local_dir.h"
#include "saving/save_run.h"
#include "saving/saved_page.h"
#include "shell/app.h"
#include "shell/strings.h"

namespace saving {

std::string SavePages::FormLocalDir(const shell::App& app, const std::string& name) {
  // The qualifier is needed: inside the class the plain name finds this method, which would call
  // itself without end.
  return saving::FormLocalDir(app, name);
}

int SavePages::PrepareLocalDir(shell::App& app, const std::string& local_dir) {
  AskForDiskette(app, local_dir);
  return saving::PrepareLocalDir(app, local_dir);
}

int SavePages::SaveRun(shell::App& app, cacheindex::IndexTable& table,
                       cacheindex::IndexLineState& lines) {
  return saving::SaveRun(app, table, lines);
}

std::string SavePages::ResultText(const shell::App& app, int n) {
  // Reads SaveIndexName, which SaveRun sets, so the text is right only after the run.
  return shell::IntToText(n) + " files transfered." + "\r\n" + "\r\n" +
         "Index of saved pages is :" + "\r\n" + app.save.LocalDir + "\\" + app.save.SaveIndexName +
         "\r\n" + "\r\n" + "Send the index to Navigator now ? " + "\r\n" + pages::kClickNoLine;
}

bool SavePages::BuildSavedPage(shell::App& app, const std::string& letters) {
  saving::BuildSavedPage(app, letters);
  return true;
}

}  // namespace saving
