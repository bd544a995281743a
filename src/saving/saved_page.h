// SAVED.HTM in the program directory: every saved directory ("*.H") with its
// save index pages and their titles.
#pragma once

#include <string>

namespace shell {
class App;
}

namespace saving {

// Parses letters as a run's letters (run letter T on), then writes
// ProgramDir + "SAVED.HTM": for each "*.H" entry its name and the save index
// pages found under the letters a to y, up to the first that cannot be read,
// linked to by the folder's name as LocalNameLink writes it.
// Ends the program with "Unable to write : SAVED.HTM" when the page cannot be
// created.
void BuildSavedPage(shell::App& app, const std::string& letters);

}  // namespace saving
