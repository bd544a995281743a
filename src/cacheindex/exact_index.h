// The exact reading of FAT.DB: the file read as the hash file it is, every
// record of a cached document handed on as it is read, in the order of the
// file's buckets (the order of the database library's sequential read).
// Records of formats 3, 4 and 5 are read (see nav_record.h); a file holding a
// pair of any other kind is not read exactly at all.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "cacheindex/hash_file_reader.h"
#include "cacheindex/nav_record.h"

namespace win {
class BinaryFile;
}

namespace cacheindex {

// One record as the exact reading hands it on. problem is empty for a record
// read whole; otherwise the record is of a known format but does not parse,
// problem says why, and doc holds its format (and its address when the key
// could be read) only.
using ExactRecordSink = std::function<void(const NavDocument& doc, std::string_view problem)>;

struct ExactIndex {
  bool valid = false;
  std::string problem;  // why the file cannot be read exactly
  // Records handed on, by format (3, 4, 5), and those of them that do not
  // parse.
  std::array<int, 3> by_format{};
  int unreadable = 0;
  int Records() const { return by_format[0] + by_format[1] + by_format[2]; }
};

// Not valid when the file is not a hash file, is damaged, or holds a pair
// that is neither a record of a known format nor one of the cache's own
// records. The file is checked whole before the first record is handed on,
// so that an invalid file hands on nothing, and read a second time for the
// records: only the record in hand is held. A file that changes between the
// two readings can turn out invalid after records were handed on; those stand
// (Records() tells how many).
ExactIndex ReadExactIndex(int64_t size, const ReadAt& read, const ExactRecordSink& sink);
// The same for an open file, read from its start; its position is left
// anywhere.
ExactIndex ReadExactIndex(win::BinaryFile& file, const ExactRecordSink& sink);

// "format 3: 12, format 5: 300", the formats with records only; "no records"
// for none.
std::string FormatCounts(const ExactIndex& index);

// A content type as the byte pattern reads it: the leading bytes from 33 to
// 127, at most 25, the first replaced by "t" when they hold "html".
std::string PatternType(std::string_view type);

}  // namespace cacheindex
