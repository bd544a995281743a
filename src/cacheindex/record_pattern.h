// Recognises Navigator's cache records in the raw bytes of FAT.DB: a cache
// file name beginning with "M", 25 bytes of binary fields, a content type in
// plain text and, a little further on, the address. Nothing here knows about
// filters or files; every record that matches the byte pattern is handed on.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "cacheindex/byte_reader.h"

namespace cacheindex {

// One record found, as views into the bytes searched, valid while the sink
// runs. name: 8 to 12 bytes from "!" to "Z", beginning with "M" and a digit or
// capital; type: 5 to 25 bytes from "!" to DEL, its first byte replaced by "t"
// when it holds "html"; address: up to 256 bytes from the pair "ht", "go" or
// "ft" that the search finds within 150 bytes after the type (or from where
// that search gave up), its further bytes from "!" to 128. Whether it holds
// "://" is the caller's test.
struct RecordView {
  std::string_view name;
  std::string_view type;
  std::string_view address;
};

// Takes the records found, a batch at a time, in the order of the stream: one
// call for many records, so that the search makes no call per record.
using RecordSink = std::function<void(std::span<const RecordView> records)>;

// Reads the whole stream from its first byte and hands every record found to
// sink.
void FindCacheRecords(ByteReader& reader, const RecordSink& sink);

// The forms of the search, with the same results: plain byte loops, 16-byte
// SSE2 loads, 32-byte AVX2 loads, 64-byte AVX-512 loads. FindCacheRecords above takes the widest
// that the build and the processor have; the tests and the fuzz target run
// each one.
enum class SearchForm { kPortable, kSse2, kAvx2, kAvx512 };
bool CanSearchWith(SearchForm form);
// With the given form, or the portable one where that cannot run.
void FindCacheRecords(SearchForm form, ByteReader& reader, const RecordSink& sink);

}  // namespace cacheindex
