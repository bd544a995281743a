// Where a save run (run letter L) takes over the filled and sorted index
// table. The saving subsystem lies above this one, so it registers its save run
// here at start-up; until one is registered a save run transfers nothing.
#pragma once

#include <functional>

namespace shell {
class App;
}

namespace cacheindex {

class IndexTable;
struct IndexLineState;

// Returns the number of transferred files (TransferredFiles).
using SaveRunHandler = std::function<int(shell::App&, IndexTable&, IndexLineState&)>;

// Registers the save run; an empty handler removes it.
void SetSaveRunHandler(SaveRunHandler handler);

// Runs the registered save run; 0 when none is registered.
int SaveRun(shell::App& app, IndexTable& table, IndexLineState& lines);

}  // namespace cacheindex
