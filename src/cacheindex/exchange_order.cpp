#include "cacheindex/exchange_order.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// The loops end with the keys sorted; only the order within each group of
// equal keys needs working out. For one group of key v, every other key is
// either smaller or greater than v, and that is all the loops look at where
// an entry of the group takes part in an exchange. Step i of the loops then
// comes down to this, with S, V, B for the places holding a smaller key, a
// key v, a greater key:
//  - place i holds S: no place changes its kind;
//  - place i holds V: that entry goes to the first S after i (which becomes
//    V), or stays at i for good where no S follows;
//  - place i holds B: the first place after i that is not B becomes B; if it
//    held S, nothing else changes; if it held V, that entry goes on to the
//    first S after that place, or comes to rest at i where none follows.
// Entries of the group come to rest in the group's order. Each step finds at
// most two "first place after" answers, so one group costs a pass over the
// table, not the loops' n * n / 2 comparisons.

namespace cacheindex {

namespace {

// The smallest member q >= p of a set of places that only shrinks; n when
// there is none.
class NextMember {
 public:
  explicit NextMember(int n) : up_(static_cast<std::size_t>(n) + 1) {
    for (int p = 0; p <= n; ++p) up_[p] = p;
  }
  int From(int p) {
    while (up_[p] != p) {
      up_[p] = up_[up_[p]];
      p = up_[p];
    }
    return p;
  }
  void Remove(int p) { up_[p] = p + 1; }

 private:
  std::vector<int> up_;
};

// Keys turned so that the loops exchange i and j when key i > key j.
std::vector<int64_t> RisingKeys(const int32_t* key, int n, ExchangeDirection direction) {
  std::vector<int64_t> k(key, key + n);
  if (direction == ExchangeDirection::kFalling) {
    for (int64_t& x : k) x = -x;
  }
  return k;
}

// The entries of the group with key v in the order the loops leave them.
void GroupOrder(const std::vector<int64_t>& key, int64_t v, uint16_t* out, int group_size) {
  enum Kind : uint8_t { kSmaller, kEqual, kGreater };
  const int n = static_cast<int>(key.size());
  std::vector<uint8_t> kind(key.size());
  std::vector<uint16_t> entry(key.size());
  NextMember not_greater(n);
  NextMember smaller(n);
  for (int p = 0; p < n; ++p) {
    kind[p] = key[p] < v ? kSmaller : key[p] == v ? kEqual : kGreater;
    entry[p] = static_cast<uint16_t>(p);
    if (kind[p] == kGreater) not_greater.Remove(p);
    if (kind[p] != kSmaller) smaller.Remove(p);
  }
  int placed = 0;
  for (int i = 0; i < n && placed < group_size; ++i) {
    int carried_from = -1;
    if (kind[i] == kEqual) {
      carried_from = i;
    } else if (kind[i] == kGreater) {
      const int j = not_greater.From(i + 1);
      if (j == n) continue;
      not_greater.Remove(j);
      if (kind[j] == kSmaller) smaller.Remove(j);
      if (kind[j] == kEqual) carried_from = j;
      kind[j] = kGreater;
    }
    if (carried_from < 0) continue;
    const int to = smaller.From(carried_from + 1);
    if (to == n) {
      out[placed++] = entry[carried_from];
    } else {
      kind[to] = kEqual;
      entry[to] = entry[carried_from];
      smaller.Remove(to);
    }
  }
}

// The loops themselves, on the keys and entry numbers.
void RunLoops(std::vector<int64_t> key, uint16_t* order) {
  const int n = static_cast<int>(key.size());
  for (int i = 0; i < n; ++i) order[i] = static_cast<uint16_t>(i);
  for (int i = 0; i + 1 < n; ++i) {
    int64_t ki = key[i];
    uint16_t ii = order[i];
    for (int j = i + 1; j < n; ++j) {
      if (ki > key[j]) {
        std::swap(ki, key[j]);
        std::swap(ii, order[j]);
      }
    }
    key[i] = ki;
    order[i] = ii;
  }
}

}  // namespace

void ExchangeOrder(const int32_t* key32, int n, ExchangeDirection direction, uint16_t* order) {
  if (n <= 0) return;
  const std::vector<int64_t> key = RisingKeys(key32, n, direction);
  for (int i = 0; i < n; ++i) order[i] = static_cast<uint16_t>(i);
  std::sort(order, order + n, [&key](uint16_t a, uint16_t b) { return key[a] < key[b]; });
  // The groups of equal keys, as [first, end) within order.
  std::vector<std::pair<int, int>> groups;
  for (int first = 0, end; first < n; first = end) {
    for (end = first + 1; end < n && key[order[end]] == key[order[first]];) ++end;
    if (end - first > 1) groups.emplace_back(first, end);
  }
  // A pass per group against the loops' n / 2 comparisons per entry: where
  // the groups are many, the loops are cheaper.
  if (groups.size() > static_cast<std::size_t>(1 + n / 64)) return RunLoops(key, order);
  for (const auto& [first, end] : groups) {
    GroupOrder(key, key[order[first]], order + first, end - first);
  }
}

}  // namespace cacheindex
