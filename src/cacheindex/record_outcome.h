// What became of a record in a cache scan: listed (and how), filtered (by
// which rule), without a cache file, a duplicate, or unreadable.
#pragma once

namespace cacheindex {

enum class RecordOutcome {
  kListed,         // an entry of the table (a save run: handed to the save run)
  kListedLong,     // its address is over 150 characters: straight into the page
  kListedFull,     // the table was full: straight into the page
  kNoScheme,       // filtered: the address has no "://"
  kProtocol,       // filtered: its protocol's letter is not set
  kType,           // filtered: not a text type, without letter p
  kForbiddenName,  // no file: the name holds a character no file name may hold
  kNoFile,         // no file: the cache file is not there
  kDuplicate,      // the table holds an entry of the same cache file
  kUnreadable,     // a record of a known format that does not parse
};

}  // namespace cacheindex
