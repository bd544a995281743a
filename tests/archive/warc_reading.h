// Reads a .warc.gz back for the tests, member by member, the way a WARC
// reader does: each gzip member is one record, its header lines up to the
// blank line, then Content-Length bytes of block and CR LF CR LF.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace archive_test {

struct ReadRecord {
  uint64_t offset = 0;  // of its gzip member
  uint64_t length = 0;
  std::string version;  // "WARC/1.1"
  std::map<std::string, std::string> headers;
  // Kept beside the map because the map holds one value per name; comparing both sizes reveals a
  // repeated header.
  std::vector<std::string> header_lines;
  std::string block;
};

inline std::vector<ReadRecord> ReadWarc(const std::string& gz) {
  std::vector<ReadRecord> records;
  size_t at = 0;
  while (at < gz.size()) {
    z_stream z{};
    // Window bits 15 plus 16 make zlib accept a gzip wrapper only.
    if (inflateInit2(&z, 15 + 16) != Z_OK) throw std::runtime_error("inflateInit2");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data() + at));
    z.avail_in = static_cast<uInt>(gz.size() - at);
    std::string text;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
      char buffer[16384];
      z.next_out = reinterpret_cast<Bytef*>(buffer);
      z.avail_out = sizeof buffer;
      rc = inflate(&z, Z_NO_FLUSH);
      // A member cut short ends up here too: with no input left inflate reports Z_BUF_ERROR, so
      // the loop cannot spin.
      if (rc != Z_OK && rc != Z_STREAM_END) {
        inflateEnd(&z);
        throw std::runtime_error("a broken gzip member at " + std::to_string(at));
      }
      text.append(buffer, sizeof buffer - z.avail_out);
    }
    // avail_in began as all the remaining bytes and inflate stops at the end of one member, so
    // what is left unread belongs to later members.
    const size_t used = gz.size() - at - z.avail_in;
    inflateEnd(&z);

    ReadRecord r;
    r.offset = at;
    r.length = used;
    const size_t head_end = text.find("\r\n\r\n");
    if (head_end == std::string::npos) throw std::runtime_error("no header end");
    size_t line_at = 0;
    bool first = true;
    // The last header line ends exactly at head_end, which moves line_at to head_end + 2 and ends
    // the loop.
    while (line_at < head_end) {
      const size_t eol = text.find("\r\n", line_at);
      const std::string line = text.substr(line_at, eol - line_at);
      line_at = eol + 2;
      if (first) {
        r.version = line;
        first = false;
        continue;
      }
      r.header_lines.push_back(line);
      const size_t colon = line.find(": ");
      if (colon == std::string::npos) throw std::runtime_error("a header line without colon");
      r.headers[line.substr(0, colon)] = line.substr(colon + 2);
    }
    // A record without Content-Length throws std::out_of_range here.
    const size_t length = std::stoul(r.headers.at("Content-Length"));
    r.block = text.substr(head_end + 4, length);
    // The size is compared first, so compare runs only when its four bytes exist. With head_end
    // 100 and length 5, the text must be 113 bytes long.
    if (text.size() != head_end + 4 + length + 4 ||
        text.compare(head_end + 4 + length, 4, "\r\n\r\n") != 0) {
      throw std::runtime_error("the member holds more or less than one record");
    }
    records.push_back(std::move(r));
    at += used;
  }
  return records;
}

}  // namespace archive_test
