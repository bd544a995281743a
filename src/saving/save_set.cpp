#include "saving/save_set.h"

#include <climits>
#include <optional>

#include "cacheindex/cache_index_page.h"
#include "cacheindex/index_table.h"
#include "saving/link_rewrite.h"
#include "saving/transfer.h"
#include "shell/app.h"

namespace saving {

SaveSet::SaveSet(shell::App& app, cacheindex::IndexTable& table, cacheindex::IndexLineState& lines)
    : app(app), table(table), lines(lines), lowest_new_page_(INT_MAX) {
  by_url_.reserve(static_cast<size_t>(table.Count()) * 2);
  for (int i = 1; i <= table.Count(); ++i) by_url_[table[i].address.str()].push_back(i);
}

const std::vector<int>& SaveSet::WithUrl(const std::string& url) const {
  static const std::vector<int> kNone;
  auto found = by_url_.find(url);
  return found == by_url_.end() ? kNone : found->second;
}

void SaveSet::Transfer(int i) {
  head_of_ = 0;
  TransferEntry(app, table, i, &head_);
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
  if (app.settings.SortMode == 2) known = e.date;
  const std::string state = e.save_state.str();
  cacheindex::WriteIndexLine(app, lines, e.name.str(), e.type_letter.view(),
                             LocalNameLink(state.substr(1)), e.address.str(), known,
                             i == head_of_ ? &head_ : nullptr);
}

}  // namespace saving
