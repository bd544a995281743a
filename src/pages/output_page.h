// The one generated page open at a time (app.OutputPage): opened under the
// lower-case name the links between the pages use, and written through a
// check that ends the program when the disk is full.
#pragma once

#include <string>
#include <string_view>

namespace shell {
class App;
}

namespace pages {

// Opens app.OutputPage on dos_path for writing, creating or emptying the file.
// A page that does not exist yet is created under its name in lower case, so
// that the links between the pages (cache.htm, booklist.htm, saved.htm) find it
// on a host that tells case apart; an existing page is reused under whatever
// spelling it has. Returns 0 or a DOS error code.
int OpenOutputPage(shell::App& app, const std::string& dos_path);

// The same, keeping the spelling of dos_path for a new page: for pages that
// other pages link to under that spelling (the save index pages, linked from
// SAVED.HTM as _INDEX0a.HTM).
int OpenOutputPageAsNamed(shell::App& app, const std::string& dos_path);

// The host spelling a new page gets: the last component of dos_path in lower
// case (the directory part unchanged).
std::string LowerCasePageName(const std::string& dos_path);

// Writes text to app.OutputPage exactly as given and flushes it. A failed write
// or flush ends the program: FatalBox "Unable to write index. Disk full ?".
void WriteOrFail(shell::App& app, std::string_view text);

}  // namespace pages
