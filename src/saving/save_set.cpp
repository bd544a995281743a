#include "saving/save_set.h"

#include <optional>

#include "cacheindex/cache_index_page.h"
#include "cacheindex/index_table.h"
#include "saving/link_rewrite.h"
#include "shell/app.h"

namespace saving {

SaveSet::SaveSet(shell::App& app, cacheindex::IndexTable& table, cacheindex::IndexLineState& lines)
    : app(app), table(table), lines(lines) {
  by_url_.reserve(static_cast<size_t>(table.Count()) * 2);
  for (int i = 1; i <= table.Count(); ++i) by_url_[table[i].address.str()].push_back(i);
}

const std::vector<int>& SaveSet::WithUrl(const std::string& url) const {
  static const std::vector<int> kNone;
  auto found = by_url_.find(url);
  return found == by_url_.end() ? kNone : found->second;
}

void SaveSet::WriteIndexLine(int i) {
  const cacheindex::IndexEntry& e = table[i];
  std::optional<int32_t> known;
  if (app.settings.SortMode == 2) known = e.date;
  const std::string state = e.save_state.str();
  cacheindex::WriteIndexLine(app, lines, e.name.str(), e.type_letter.view(),
                             LocalNameLink(state.substr(1)), e.address.str(), known);
}

}  // namespace saving
