// The order in which the index table's exchange loops leave a table, found
// without running the loops where that can be done exactly.
//
// The loops: for i from the first entry to the last but one, for every j
// after i, entries i and j change places when key i is greater than key j
// (rising order) or smaller (falling order). Entries with equal keys end in
// an order of the loops' own making, which callers rely on.
#pragma once

#include <cstdint>

namespace cacheindex {

enum class ExchangeDirection { kRising, kFalling };

// order[k] := the number (from 0) of the entry that the loops leave at place k,
// for the n entries with keys key[0..n).
void ExchangeOrder(const int32_t* key, int n, ExchangeDirection direction, uint16_t* order);

}  // namespace cacheindex
