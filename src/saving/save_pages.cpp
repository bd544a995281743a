#include "saving/save_pages.h"

#include "saving/local_dir.h"
#include "saving/save_run.h"
#include "saving/saved_page.h"

namespace saving {

int SavePages::PrepareLocalDir(shell::App& app, const std::string& local_dir) {
  return saving::PrepareLocalDir(app, local_dir);
}

int SavePages::SaveRun(shell::App& app, cacheindex::IndexTable& table,
                       cacheindex::IndexLineState& lines) {
  return saving::SaveRun(app, table, lines);
}

bool SavePages::BuildSavedPage(shell::App& app, const std::string& letters) {
  saving::BuildSavedPage(app, letters);
  return true;
}

}  // namespace saving
