#include "cacheindex/index_table.h"

#include <new>
#include <utility>

#include "cacheindex/cache_entry.h"
#include "shell/app.h"

namespace cacheindex {

bool IndexTable::Allocate() {
  entries_.reset(new (std::nothrow) IndexEntry[kCapacity]);
  count_ = 0;
  return entries_ != nullptr;
}

void IndexTable::Free() {
  entries_.reset();
  count_ = 0;
}

bool IndexTable::AddEntry(shell::App& app, std::string_view address, std::string_view name,
                          std::string_view type) {
  std::string_view a = address.substr(0, kAddressWidth);
  int32_t date = 0;
  if (app.settings.SortMode == 2) {
    date = FileDateOrZero(app, app.settings.NavigatorDir + "CACHE\\" + std::string(name));
  }
  for (int i = 1; i <= count_; ++i) {
    IndexEntry& e = (*this)[i];
    if (e.name == name) {
      if (e.address.size() < a.size()) {
        e.address = a;
        e.type_letter = ContentLetter(type);
        e.date = date;
      }
      return false;
    }
  }
  IndexEntry& e = entries_[count_++];
  e.address = a;
  e.name = name;
  e.save_state = std::string_view();
  e.type_letter = ContentLetter(type);
  e.date = date;
  return true;
}

// std::string_view compares with char_traits<char>, whose compare works on the
// bytes as unsigned char, and a prefix sorts before the longer text.
void IndexTable::SortByServer(int n) {
  for (int i = 1; i <= n - 1; ++i) {
    for (int j = i + 1; j <= n; ++j) {
      if ((*this)[i].address.view() > (*this)[j].address.view()) std::swap((*this)[i], (*this)[j]);
    }
  }
}

void IndexTable::SortByDate(int n) {
  for (int i = 1; i <= n - 1; ++i) {
    for (int j = i + 1; j <= n; ++j) {
      if ((*this)[i].date < (*this)[j].date) std::swap((*this)[i], (*this)[j]);
    }
  }
}

}  // namespace cacheindex
