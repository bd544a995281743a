// What one save run works on: the program, the filled index table with the
// entries' SaveState, the index line state of the save index page, and an
// index of the entries by URL, so that a link finds the first entry of its URL
// in table order without a walk through the whole table.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace shell {
class App;
}

namespace cacheindex {
class IndexTable;
struct IndexLineState;
}  // namespace cacheindex

namespace saving {

class SaveSet {
 public:
  SaveSet(shell::App& app, cacheindex::IndexTable& table, cacheindex::IndexLineState& lines);

  shell::App& app;
  cacheindex::IndexTable& table;
  cacheindex::IndexLineState& lines;

  // The entry numbers whose URL is exactly url, in table order.
  const std::vector<int>& WithUrl(const std::string& url) const;

  // Writes entry i's line into the save index page: its title from the cache
  // file, a link to its local name (LocalNameLink), its URL.
  void WriteIndexLine(int i);

 private:
  std::unordered_map<std::string, std::vector<int>> by_url_;
};

}  // namespace saving
