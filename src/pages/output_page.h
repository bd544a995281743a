// A generated page being written: opened under the lower-case name the links
// between the pages use, and written through a check that ends the program
// when the disk is full. Each writer holds its page for the time it writes
// it; a page that is not closed is dropped when it goes (the old page stays
// as it was), and so is one still open when the fatal box ends the program.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace shell {
class Services;
}
namespace win {
class TextFile;
}

namespace pages {

class OutputPage {
 public:
  explicit OutputPage(shell::Services& services);
  ~OutputPage();
  OutputPage(const OutputPage&) = delete;
  OutputPage& operator=(const OutputPage&) = delete;

  // Opens the page on dos_path for writing, creating or emptying the file. A
  // page that does not exist yet is created under its name in lower case, so
  // that the links between the pages (cache.htm, booklist.htm, saved.htm)
  // find it on a host that tells case apart; an existing page is reused under
  // whatever spelling it has. Returns 0 or a DOS error code.
  int Open(const std::string& dos_path);
  // The same, keeping the spelling of dos_path for a new page: for pages that
  // other pages link to under that spelling (the save index pages, linked from
  // SAVED.HTM as _INDEX0a.HTM).
  int OpenAsNamed(const std::string& dos_path);

  // Writes text exactly as given and flushes it. A failed write or flush ends
  // the program: FatalBox "Unable to write index. Disk full ?".
  void WriteOrFail(std::string_view text);
  // Puts the page in place (raising win::IoError when that fails).
  void Close();
  bool IsOpen() const;
  // The open file itself, for a writer with a write step of its own.
  win::TextFile& File() { return *file_; }

 private:
  shell::Services& services_;
  std::unique_ptr<win::TextFile> file_;
};

// The host spelling a new page gets: the last component of dos_path in lower
// case (the directory part unchanged).
std::string LowerCasePageName(const std::string& dos_path);

}  // namespace pages
