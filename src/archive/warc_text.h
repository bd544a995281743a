// The text forms the web archive formats ask for: dates, addresses, header
// values, media types and JSON strings. Each keeps a record's framing safe
// whatever bytes the cache holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace archive {

// Appends value with every byte for which encoded(byte) holds written as "%"
// and two upper-case hex digits.
template <typename Encoded>
void AppendPercentEncoded(std::string& out, std::string_view value, Encoded encoded) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    if (encoded(c)) {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    } else {
      out.push_back(ch);
    }
  }
}

// "1998-06-01T12:00:00Z"; a date before 1970 or past 9999 is cut to the range.
std::string IsoDate(int64_t seconds);
// The 14 digits of a CDXJ timestamp: "19980601120000".
std::string CdxTimestamp(int64_t seconds);

// An address as a URI may hold it: control bytes, blanks, bytes above 126 and
// the characters a URI never holds (" < > \ ^ ` { | }) percent-encoded, the
// rest (and existing %XX escapes) kept as they are.
std::string UriText(std::string_view address);

// Appends a header or warc-fields value on one line: control bytes, bytes
// above 126 and "%" percent-encoded, so that CR and LF never end a line early.
void AppendFieldValue(std::string& out, std::string_view value);

// Appends a WARC header value: control bytes and bytes above 126
// percent-encoded, "%" kept (the addresses come here already encoded).
void AppendHeaderValue(std::string& out, std::string_view value);

// The Content-Type of a document: its type when that is a media type
// (token "/" token), else "application/octet-stream"; a charset that is a
// token is added as a parameter.
std::string ContentType(std::string_view type, std::string_view charset);

// A JSON string literal of text read as UTF-8 when it is valid UTF-8, else as
// Windows Latin-1 bytes; escaped as JSON.stringify escapes.
std::string JsonString(std::string_view text);

}  // namespace archive
