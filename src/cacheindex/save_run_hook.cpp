/*
 * Holds one handler for the whole process, and SaveRun calls the one set last.
 */
#include "cacheindex/save_run_hook.h"

#include <utility>

namespace cacheindex {

namespace {
SaveRunHandler& Handler() {
  // Built on first use, so a registration during static initialisation already finds it.
  static SaveRunHandler handler;
  return handler;
}
}  // namespace

void SetSaveRunHandler(SaveRunHandler handler) { Handler() = std::move(handler); }

int SaveRun(shell::App& app, IndexTable& table, IndexLineState& lines) {
  const SaveRunHandler& handler = Handler();
  return handler ? handler(app, table, lines) : 0;
}

}  // namespace cacheindex
