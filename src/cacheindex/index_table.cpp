#include "cacheindex/index_table.h"

#include <algorithm>
#include <new>
#include <utility>

#include "cacheindex/cache_entry.h"
#include "cacheindex/exchange_order.h"
#include "cacheindex/scan_run.h"
#include "shell/services.h"

namespace cacheindex {

namespace {
constexpr std::size_t kSlots = 8192;  // a power of two well above kCapacity
}  // namespace

// Everything a run's table needs, reserved at once: the entries, an index of
// their names (so that the duplicate test need not pass over every name), and
// the keys and order the sorts work on.
struct IndexTable::Store {
  IndexEntry entries[kCapacity];
  uint16_t slots[kSlots];  // entry number (from 1), 0 for an empty slot
  int32_t keys[kCapacity];
  uint16_t order[kCapacity];
};

IndexTable::IndexTable() = default;
IndexTable::~IndexTable() = default;

bool IndexTable::Allocate() {
  if (store_ == nullptr) store_.reset(new (std::nothrow) Store);
  count_ = 0;
  if (store_ == nullptr) return false;
  std::fill(std::begin(store_->slots), std::end(store_->slots), uint16_t{0});
  return true;
}

void IndexTable::Free() {
  store_.reset();
  count_ = 0;
}

IndexEntry& IndexTable::operator[](int i) { return store_->entries[i - 1]; }
const IndexEntry& IndexTable::operator[](int i) const { return store_->entries[i - 1]; }

std::size_t IndexTable::Slot(std::string_view name) const {
  uint32_t h = 2166136261u;  // FNV-1a
  for (char ch : name) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
  std::size_t slot = h & (kSlots - 1);
  while (store_->slots[slot] != 0 && !(store_->entries[store_->slots[slot] - 1].name == name)) {
    slot = (slot + 1) & (kSlots - 1);
  }
  return slot;
}

void IndexTable::RebuildNameIndex() {
  std::fill(std::begin(store_->slots), std::end(store_->slots), uint16_t{0});
  for (int i = 1; i <= count_; ++i) {
    store_->slots[Slot(store_->entries[i - 1].name.view())] = static_cast<uint16_t>(i);
  }
}

bool IndexTable::AddEntry(shell::Services& services, const ScanRun& run, std::string_view address,
                          std::string_view name, std::string_view type) {
  int32_t date = 0;
  if (run.Letters.SortMode == 2) {
    date = FileDateOrZero(services.env, run.NavigatorDir + "CACHE\\" + std::string(name));
  }
  return AddEntry(address, name, type, date);
}

bool IndexTable::AddEntry(std::string_view address, std::string_view name, std::string_view type,
                          int32_t date) {
  std::string_view a = address.substr(0, kAddressWidth);
  // Names are kept to 13 characters; the index holds them as kept.
  std::string_view kept = name.substr(0, 13);
  std::size_t slot = Slot(kept);
  if (store_->slots[slot] != 0) {
    IndexEntry& e = store_->entries[store_->slots[slot] - 1];
    if (e.address.size() < a.size()) {
      e.address = a;
      e.type_letter = ContentLetter(type);
      e.date = date;
    }
    return false;
  }
  IndexEntry& e = store_->entries[count_++];
  e.address = a;
  e.name = kept;
  e.save_state = std::string_view();
  e.type_letter = ContentLetter(type);
  e.date = date;
  store_->slots[slot] = static_cast<uint16_t>(count_);
  return true;
}

// The sorts work out the order on small keys (ExchangeOrder); afterwards the
// entries are moved once into that order, one cycle at a time with room for
// one entry.
void IndexTable::ExchangeSort(int n, ExchangeDirection direction) {
  ExchangeOrder(store_->keys, n, direction, store_->order);
  MoveIntoOrder(n);
}

// Entry k of the result is the old entry id[k] (k < n).
void IndexTable::MoveIntoOrder(int n) {
  uint16_t* id = store_->order;
  IndexEntry* e = store_->entries;
  for (int start = 0; start < n; ++start) {
    if (id[start] == start) continue;
    IndexEntry held = e[start];
    int k = start;
    while (id[k] != start) {
      int from = id[k];
      e[k] = e[from];
      id[k] = static_cast<uint16_t>(k);
      k = from;
    }
    e[k] = held;
    id[k] = static_cast<uint16_t>(k);
  }
  RebuildNameIndex();
}

void IndexTable::SortByServer(int n) {
  if (n < 2) return;
  // Ranks of the addresses: equal addresses get equal ranks, so comparing
  // ranks decides every exchange exactly as comparing the addresses would.
  // std::string_view compares with char_traits<char>, whose compare works on
  // the bytes as unsigned char, and a prefix sorts before the longer text.
  uint16_t* by_address = store_->order;
  const IndexEntry* e = store_->entries;
  for (int i = 0; i < n; ++i) by_address[i] = static_cast<uint16_t>(i);
  std::sort(by_address, by_address + n,
            [e](uint16_t a, uint16_t b) { return e[a].address.view() < e[b].address.view(); });
  int32_t rank = 0;
  for (int k = 0; k < n; ++k) {
    if (k > 0 && e[by_address[k - 1]].address.view() != e[by_address[k]].address.view()) ++rank;
    store_->keys[by_address[k]] = rank;
  }
  ExchangeSort(n, ExchangeDirection::kRising);
}

void IndexTable::SortByDate(int n) {
  if (n < 2) return;
  for (int i = 0; i < n; ++i) store_->keys[i] = store_->entries[i].date;
  ExchangeSort(n, ExchangeDirection::kFalling);
}

}  // namespace cacheindex
