// Find first/next over a folder with a DOS pattern and an attribute mask.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "win/files/file_attributes.h"

namespace win {

class Env;

struct SearchRec {
  std::string Name;  // the name as it lies on the host
  int Attr = 0;
  int64_t Size = 0;
  uint32_t Time = 0;  // packed DOS date and time of the last change
};

// Find first/next with a DOS pattern (* and ? in the last component) and an
// attribute mask: normal files always match; hidden, system and directory
// entries only when their bit is in the mask. Volume labels are never found.
class Finder {
 public:
  Finder();
  ~Finder();
  Finder(const Finder&) = delete;
  Finder& operator=(const Finder&) = delete;
  // Returns 0 and fills rec, or a DOS error (2 no match, 3 no such folder).
  int FindFirst(const Env& env, const std::string& pattern, int attr_mask, SearchRec& rec);
  // Returns 0 and fills rec, or 18 when there are no more entries.
  int FindNext(SearchRec& rec);
  void FindClose();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace win
