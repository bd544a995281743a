// A program world for the save run: Navigator's cache under C:\NETSCAPE, the
// program in C:\SURFKEEP, an index table filled by the test, and the trace
// caught (with an empty input for the trace's wait for Enter).
#pragma once

#include <cstdio>
#include <string>

#include "cacheindex/cache_index_page.h"
#include "cacheindex/index_table.h"
#include "support/navigator_world.h"

namespace saving_test {

inline constexpr const char* kCacheDir = "C:\\NETSCAPE\\CACHE\\";
inline constexpr const char* kLocalDir = "C:\\SURFKEEP\\LOCAL.H";

class SaveWorld : public nav_world::NavigatorWorld {
 public:
  SaveWorld();
  ~SaveWorld();

  // Adds a table entry and writes its cache file (unless bytes is null);
  // returns its entry number. type is a content type ("text/html").
  int Add(const std::string& url, const std::string& type, const char* bytes,
          std::string cache_name = {});
  int AddPage(const std::string& url, const std::string& html) {
    return Add(url, "text/html", html.c_str());
  }

  // Parses letters (with "l") and runs the save run over the table with
  // save address address (upper-cased as the scan does).
  int Run(const std::string& letters, const std::string& address = "/");

  // The local file of entry i (its SaveState's name), read whole.
  std::string Local(int i) const;
  std::string LocalName(int i) const { return table[i].save_state.str().substr(1); }
  std::string Index() const;  // the save index page

  cacheindex::IndexTable table;
  cacheindex::IndexLineState lines;

 private:
  std::FILE* input_ = nullptr;
  int serial_ = 0;
};

}  // namespace saving_test
