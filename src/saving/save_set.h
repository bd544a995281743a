// What one save run works on: the services and the run, the filled index table with the
// entries' SaveState, the index line state of the save index page, and an
// index of the entries by URL, so that a link finds the first entry of its URL
// in table order without a walk through the whole table.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shell {
class Services;
}

namespace cacheindex {
class IndexTable;
class ScanRun;
struct IndexLineState;
}  // namespace cacheindex

namespace saving {

class SaveSet {
 public:
  SaveSet(shell::Services& services, cacheindex::ScanRun& run, cacheindex::IndexTable& table,
          cacheindex::IndexLineState& lines);

  shell::Services& services;
  cacheindex::ScanRun& run;
  cacheindex::IndexTable& table;
  cacheindex::IndexLineState& lines;

  // The entry numbers whose URL is exactly url, in table order.
  std::span<const int> WithUrl(std::string_view url) const;

  // TransferEntry of entry i, keeping the start of its cache file for the
  // title of its index line.
  void Transfer(int i);
  // The lowest page entry (type letter "t") transferred since the last call;
  // INT_MAX when none.
  int TakeLowestNewPage();

  // Writes entry i's line into the save index page: its title from the cache
  // file, a link to its local name (LocalNameLink), its URL.
  void WriteIndexLine(int i);

 private:
  // The entries by URL in an open-addressed table (a power of two of slots,
  // searched on from the slot of the URL's hash): a slot holds the hash and
  // where the entries of its URL stand together in ids_.
  struct Slot {
    uint64_t hash = 0;
    int first = 0;
    int count = 0;  // 0: an empty slot
  };
  std::vector<Slot> slots_;
  std::vector<int> ids_;
  // The start of the cache file of the entry transferred last (0: none).
  int head_of_ = 0;
  std::string head_;
  int lowest_new_page_;
};

}  // namespace saving
