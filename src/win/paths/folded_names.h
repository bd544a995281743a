// The names of one host folder by their upper-case form, for the case-blind
// lookups of its listing: an open-addressed table (linear probing over a
// power of two of slots) whose slots hold a name's hash and its place in an
// array of names, so that a lookup reads one slot and one name instead of
// following a chain of separately allocated nodes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace win::detail {

template <typename Value>
class FoldedNames {
 public:
  // The value kept under key; nullptr when there is none. Valid until the
  // next Add or Erase.
  const Value* Find(std::string_view key) const {
    const size_t s = SlotOf(key);
    return s == kNone ? nullptr : &entries_[slots_[s].index].value;
  }
  Value* Find(std::string_view key) {
    const size_t s = SlotOf(key);
    return s == kNone ? nullptr : &entries_[slots_[s].index].value;
  }

  // The value under key, made from args when there was none (then true).
  template <typename... Args>
  std::pair<Value*, bool> Add(std::string key, Args&&... args) {
    if (Value* found = Find(key)) return {found, false};
    // Rebuilt when half the slots are taken, or when erased names outnumber
    // the live ones (a name made and removed again and again, as a
    // temporary file is, would otherwise pile up entries).
    if (2 * (taken_ + 1) > slots_.size() || entries_.size() >= 2 * live_ + 16) Grow();
    const uint64_t hash = Hash(key);
    size_t s = hash & Mask();
    while (slots_[s].index != kEmpty && slots_[s].index != kErased) s = (s + 1) & Mask();
    if (slots_[s].index == kEmpty) ++taken_;
    slots_[s] = {hash, static_cast<uint32_t>(entries_.size())};
    entries_.push_back({std::move(key), Value(std::forward<Args>(args)...), true});
    ++live_;
    return {&entries_.back().value, true};
  }

  // Entries held, the erased ones not yet dropped by a rebuild included.
  size_t Stored() const { return entries_.size(); }

  // Removes the value under key, if any.
  void Erase(std::string_view key) {
    const size_t s = SlotOf(key);
    if (s == kNone) return;
    // The entry stays in the array, marked, until the next growth.
    Entry& entry = entries_[slots_[s].index];
    entry.live = false;
    std::string().swap(entry.key);
    slots_[s].index = kErased;
    --live_;
  }

 private:
  static constexpr uint32_t kEmpty = UINT32_MAX;
  static constexpr uint32_t kErased = UINT32_MAX - 1;
  struct Slot {
    uint64_t hash;
    uint32_t index;  // into entries_, or kEmpty, or kErased
  };
  struct Entry {
    std::string key;
    Value value;
    bool live = true;
  };
  static constexpr size_t kNone = SIZE_MAX;

  static uint64_t Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }
  size_t Mask() const { return slots_.size() - 1; }

  // The slot of key; kNone when it holds none.
  size_t SlotOf(std::string_view key) const {
    if (slots_.empty()) return kNone;
    const uint64_t hash = Hash(key);
    for (size_t s = hash & Mask(); slots_[s].index != kEmpty; s = (s + 1) & Mask()) {
      const Slot& slot = slots_[s];
      if (slot.index != kErased && slot.hash == hash && entries_[slot.index].key == key) return s;
    }
    return kNone;
  }

  // A table twice the live names at the least, without erased entries.
  void Grow() {
    size_t size = 16;
    while (size < 4 * (live_ + 1)) size *= 2;
    std::vector<Entry> entries;
    entries.reserve(size / 2);
    for (Entry& e : entries_) {
      if (e.live) entries.push_back(std::move(e));
    }
    entries_ = std::move(entries);
    slots_.assign(size, Slot{0, kEmpty});
    for (size_t i = 0; i < entries_.size(); ++i) {
      const uint64_t hash = Hash(entries_[i].key);
      size_t s = hash & Mask();
      while (slots_[s].index != kEmpty) s = (s + 1) & Mask();
      slots_[s] = {hash, static_cast<uint32_t>(i)};
    }
    taken_ = entries_.size();
  }

  std::vector<Slot> slots_;
  std::vector<Entry> entries_;
  size_t taken_ = 0;  // slots not empty (erased ones included)
  size_t live_ = 0;
};

}  // namespace win::detail
