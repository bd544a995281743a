// The index table of one run: at most 3000 cache entries, reserved at once,
// free of duplicate cache file names, sortable by address or by date.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "cacheindex/exchange_order.h"

namespace shell {
class Services;
}

namespace cacheindex {

// The error box of a run whose index table cannot be reserved.
inline constexpr const char* kNoMemoryText = "Error during processing!\r\n\r\nNot enough memory";

class ScanRun;

// A string of at most N bytes kept inside the entry itself, so that the table
// never allocates per entry. Longer texts are cut at N.
template <std::size_t N>
class FixedText {
 public:
  FixedText() = default;
  FixedText(std::string_view s) { assign(s); }  // NOLINT: implicit on purpose
  FixedText& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  void assign(std::string_view s) {
    size_ = static_cast<std::uint16_t>(s.size() < N ? s.size() : N);
    if (size_ > 0) std::memcpy(data_, s.data(), size_);
  }
  std::string_view view() const { return {data_, size_}; }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const { return view(); }  // NOLINT
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }

 private:
  std::uint16_t size_ = 0;
  char data_[N];
};

// One row: the table form of a cache entry.
struct IndexEntry {
  FixedText<150> address;    // the URL as found
  FixedText<13> name;        // the cache file name
  FixedText<13> save_state;  // filled by the save run
  FixedText<1> type_letter;  // ContentLetter of the content type
  int32_t date = 0;          // file date stamp when sorting by date, else 0
};

class IndexTable {
 public:
  static constexpr int kCapacity = 3000;
  static constexpr std::size_t kAddressWidth = 150;

  IndexTable();
  ~IndexTable();
  IndexTable(const IndexTable&) = delete;
  IndexTable& operator=(const IndexTable&) = delete;

  // Reserves storage for all kCapacity entries (and the name index and sort
  // keys that go with them) in one piece, and empties the table. False when
  // the storage cannot be had.
  bool Allocate();
  void Free();

  int Count() const { return count_; }
  bool Full() const { return count_ >= kCapacity; }
  // Entry i, counting from 1 (1 <= i <= Count()).
  IndexEntry& operator[](int i);
  const IndexEntry& operator[](int i) const;

  // Adds an entry unless one with the same cache file name is there; then the
  // longer address wins and the first place is kept. True when added. The
  // caller makes sure the table is not full.
  bool AddEntry(shell::Services& services, const ScanRun& run, std::string_view address,
                std::string_view name, std::string_view type);
  // The same with the cached file's date stamp already known to the caller
  // (used only when sorting by date; 0 when the file is gone).
  bool AddEntry(std::string_view address, std::string_view name, std::string_view type,
                int32_t date);

  // Exchange sorts of entries 1..n in place: for i < j, entries i and j are
  // exchanged when the address of i is greater (bytes as unsigned values, a
  // prefix first), or when the date of i is smaller (newest first). The order
  // of equal keys is the one these loops give.
  void SortByServer(int n);
  void SortByDate(int n);

 private:
  struct Store;
  // The position of name in the name index: its slot, holding its entry
  // number, or the empty slot where it would go.
  std::size_t Slot(std::string_view name) const;
  void RebuildNameIndex();
  void ExchangeSort(int n, ExchangeDirection direction);
  void MoveIntoOrder(int n);

  std::unique_ptr<Store> store_;
  int count_ = 0;
};

}  // namespace cacheindex
