// What the cache index lists of the records it reads: the protocol and type
// filters of a run (run letters H, G and F; P and L), and where an entry that
// passed them goes. The scanner, the records report and the web archive
// export all decide by these, so that they never disagree on a record.
#pragma once

#include <cstdint>
#include <string_view>

#include "cacheindex/record_outcome.h"

namespace shell {
struct RunLetters;
}

namespace cacheindex {

class IndexTable;

// The run letter (lower case) whose filter lets the address's protocol
// through, by its first three characters, compared case-sensitively: 'h' for
// "htt" (https too), 'g' for "gop", 'f' for "ftp"; 0 for any other start, which
// no filter lets through.
char ProtocolLetter(std::string_view address);

class ListFilter {
 public:
  explicit ListFilter(const shell::RunLetters& letters);

  // kListed when the record passes both filters; otherwise the first rule
  // that stops it: kNoScheme (no "://" in the address), kProtocol (its
  // protocol's letter is off, or no filter takes it), kType (no "text" in the
  // type, without P or L). type is the content type as the byte pattern reads
  // it (PatternType of the type an exact record holds).
  RecordOutcome Check(std::string_view address, std::string_view type) const;

 private:
  bool http_ = false;
  bool gopher_ = false;
  bool ftp_ = false;
  bool any_type_ = false;
};

// Where an entry that passed the filters and has its cache file goes. An
// address longer than the table keeps, or a full table, sends it straight into
// the page (kListedLong, kListedFull), not checked for duplicates; otherwise
// it goes into the table (kListed), or is kDuplicate when the table holds its
// cache file already (the table then keeps the longer address of the two).
// date: the cached file's date stamp when sorting by date, else 0.
RecordOutcome PlaceEntry(IndexTable& table, std::string_view address, std::string_view name,
                         std::string_view type, int32_t date);

}  // namespace cacheindex
