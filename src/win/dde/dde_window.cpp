#include "win/dde/dde_window.h"

#include "win/paths/ascii.h"

namespace win {

Atom AtomTable::Add(const std::string& name) {
  if (name.empty() || name.size() > 255) return 0;
  for (auto& [atom, e] : atoms_) {
    if (EqualNoCase(e.name, name)) {
      ++e.uses;
      return atom;
    }
  }
  for (int tries = 0; tries < 0x4000; ++tries) {
    Atom a = next_;
    next_ = next_ == 0xFFFF ? 0xC000 : static_cast<Atom>(next_ + 1);
    if (atoms_.count(a) == 0) {
      atoms_[a] = {name, 1};
      return a;
    }
  }
  return 0;
}

void AtomTable::Delete(Atom atom) {
  auto it = atoms_.find(atom);
  if (it != atoms_.end() && --it->second.uses <= 0) atoms_.erase(it);
}

std::string AtomTable::Name(Atom atom) const {
  auto it = atoms_.find(atom);
  return it == atoms_.end() ? std::string() : it->second.name;
}

HGlobal GlobalMemory::Alloc(size_t size) {
  if (size == 0 || size > (1u << 20)) return 0;
  for (int tries = 0; tries < 0xFFFF; ++tries) {
    HGlobal h = next_;
    next_ = next_ == 0xFFFF ? 1 : static_cast<HGlobal>(next_ + 1);
    if (blocks_.count(h) == 0) {
      blocks_[h] = std::string(size, '\0');
      return h;
    }
  }
  return 0;
}

std::string* GlobalMemory::Lock(HGlobal block) {
  auto it = blocks_.find(block);
  return it == blocks_.end() ? nullptr : &it->second;
}

void GlobalMemory::Free(HGlobal block) { blocks_.erase(block); }

}  // namespace win
