// Recognises Navigator's cache records in the raw bytes of FAT.DB: a cache
// file name beginning with "M", 25 bytes of binary fields, a content type in
// plain text and, a little further on, the address. Nothing here knows about
// filters or files; every record that matches the byte pattern is handed on.
#pragma once

#include <functional>
#include <string_view>

#include "cacheindex/byte_reader.h"

namespace cacheindex {

// name: 1 to 12 bytes beginning with "M"; type: up to 25 bytes, its first byte
// replaced by "t" when it holds "html"; address: 1 to 256 bytes (whether it
// holds "://" is the caller's test).
using RecordSink =
    std::function<void(std::string_view name, std::string_view type, std::string_view address)>;

// Reads the whole stream from its first byte and calls sink for each record.
void FindCacheRecords(ByteReader& reader, const RecordSink& sink);

}  // namespace cacheindex
