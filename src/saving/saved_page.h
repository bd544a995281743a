// SAVED.HTM in the program directory: every saved directory ("*.H") with its
// save index pages and their titles.
#pragma once

#include <string>

namespace shell {
class Services;
struct RunLetters;
}  // namespace shell

namespace saving {

// Writes ProgramDir + "SAVED.HTM" with the run's letters (run letter T on):
// for each "*.H" entry its name and the save index pages found under the
// letters a to y in last_index_name (the index page name of the program's
// last save run; the first index name before any), up to the first that
// cannot be read, linked to by the folder's name as LocalNameLink writes it.
// Ends the program with "Unable to write : SAVED.HTM" when the page cannot be
// created.
void BuildSavedPage(shell::Services& services, const shell::RunLetters& letters,
                    const std::string& last_index_name);

}  // namespace saving
