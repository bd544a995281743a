/*
 * Orders the entries of the index table by URL once, at construction, and answers lookups from
 * that order. WithUrl hands out groups of entry numbers and never changes them; entries added to
 * the table or given another address later are not found under it. Transfer records a result in
 * the entry and keeps the start of the copied file, which WriteIndexLine uses when it is called
 * for that same entry before the next Transfer. TakeLowestNewPage empties what Transfer has
 * gathered, so each new page is reported through it once at most.
 */
#include "saving/save_set.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>
#include <utility>

#include "cacheindex/cache_index_page.h"
#include "cacheindex/index_table.h"
#include "cacheindex/scan_run.h"
#include "pages/page_links.h"
#include "saving/link_rewrite.h"
#include "saving/transfer.h"
#include "shell/services.h"

namespace saving {

namespace {

uint64_t HashOf(std::string_view url) { return std::hash<std::string_view>{}(url); }

}  // namespace

SaveSet::SaveSet(shell::Services& services, cacheindex::ScanRun& run, cacheindex::IndexTable& table,
                 cacheindex::IndexLineState& lines)
    : services(services), run(run), table(table), lines(lines), lowest_new_page_(INT_MAX) {
  // The entries ordered by hash, URL and number: those of one URL stand
  // together, in table order.
  const int count = table.Count();
  std::vector<std::pair<uint64_t, int>> keyed;
  keyed.reserve(static_cast<size_t>(count));
  for (int i = 1; i <= count; ++i) keyed.emplace_back(HashOf(table[i].address.view()), i);
  // The cheap hash comparison comes first; the URL text parts different URLs with the same hash,
  // and the number keeps duplicates in table order.
  std::sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    const int order = table[a.second].address.view().compare(table[b.second].address.view());
    return order != 0 ? order < 0 : a.second < b.second;
  });
  auto same_url = [&](size_t a, size_t b) {
    return keyed[a].first == keyed[b].first &&
           table[keyed[a].second].address == table[keyed[b].second].address.view();
  };
  // At least twice as many slots as entries, so empty slots remain and every probe ends. The power
  // of two lets a mask replace the modulo: 20 entries need 40 and get 64.
  size_t slots = 16;
  while (slots < 2 * keyed.size()) slots *= 2;
  slots_.assign(slots, Slot{});
  ids_.reserve(keyed.size());
  for (const auto& k : keyed) ids_.push_back(k.second);
  for (size_t first = 0; first < keyed.size();) {
    size_t end = first + 1;
    while (end < keyed.size() && same_url(first, end)) ++end;
    // A taken slot belongs to another URL, since each URL is entered once; the search goes on to
    // the next slot and wraps at the end.
    size_t s = keyed[first].first & (slots - 1);
    while (slots_[s].count != 0) s = (s + 1) & (slots - 1);
    slots_[s] = {keyed[first].first, static_cast<int>(first), static_cast<int>(end - first)};
    first = end;
  }
}

std::span<const int> SaveSet::WithUrl(std::string_view url) const {
  const uint64_t hash = HashOf(url);
  const size_t mask = slots_.size() - 1;
  for (size_t s = hash & mask; slots_[s].count != 0; s = (s + 1) & mask) {
    const Slot& slot = slots_[s];
    // The group's first entry stands for all of them, as they share one URL.
    if (slot.hash == hash && table[ids_[static_cast<size_t>(slot.first)]].address == url) {
      // The span points into ids_, so it must not outlive this SaveSet.
      return {ids_.data() + slot.first, static_cast<size_t>(slot.count)};
    }
  }
  return {};
}

void SaveSet::Transfer(int i) {
  // Cleared first: a failed transfer may already have overwritten head_, which must not then pass
  // for the start of an earlier entry's file.
  head_of_ = 0;
  TransferEntry(services, run, table, i, &head_);
  const cacheindex::IndexEntry& e = table[i];
  if (!e.save_state.view().starts_with("-")) return;
  head_of_ = i;
  if (e.type_letter == "t" && i < lowest_new_page_) lowest_new_page_ = i;
}

int SaveSet::TakeLowestNewPage() {
  const int lowest = lowest_new_page_;
  lowest_new_page_ = INT_MAX;
  return lowest;
}

void SaveSet::WriteIndexLine(int i) {
  const cacheindex::IndexEntry& e = table[i];
  std::optional<int32_t> known;
  if (run.Letters.SortMode == 2) known = e.date;
  // Drops the leading "-" of the state, so the entry must have been transferred before its line is
  // written.
  const std::string local = e.save_state.str().substr(1);
  // The saved copy beside the page; with host links by its host file URL.
  const std::string link =
      run.Flags().Q ? pages::PageLinks(services.env, run.Save.LocalDir + "\\").Relative(local)
                    : LocalNameLink(local);
  cacheindex::WriteIndexLine(services, run, lines, e.name.str(), e.type_letter.view(), link,
                             e.address.str(), known, i == head_of_ ? &head_ : nullptr);
}

}  // namespace saving
