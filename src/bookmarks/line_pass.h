// The line pass of the bookmark list: each line of the bookmark file is copied,
// filtered or rebuilt, and the header goes in front of every title line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "bookmarks/list_run.h"
#include "pages/page_links.h"
#include "shell/trace.h"

namespace bookmarks {

// Writes one piece of the list (the caller flushes it to disk at once).
using PieceWriter = std::function<void(std::string_view)>;

class LinePass {
 public:
  // header: the BODY tag and link bar written in front of each title line.
  // trace receives one "#" per listed bookmark when letters.Trace is set.
  // links: with host links, the link of a bookmark to "file:///C|/..." is
  // written as the host file URL.
  LinePass(const ListLetters& letters, std::string header, PieceWriter write, shell::Trace& trace,
           pages::PageLinks links = {});

  // Passes one line of the bookmark file (without its line end).
  void Take(std::string line);
  // Bookmark lines written so far.
  int32_t Count() const { return count_; }

 private:
  void TakePlainLine(std::string& line, const std::string& upper);
  void TakeBookmarkLine(std::string& line, const std::string& upper);
  bool Kept(const std::string& upper) const;
  void HostAddressIn(std::string& line, const std::string& upper) const;

  ListLetters letters_;
  std::string header_;
  PieceWriter write_;
  shell::Trace& trace_;
  pages::PageLinks links_;
  int32_t count_ = 0;
};

}  // namespace bookmarks
