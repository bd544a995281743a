/*
 * Turns dates and raw bytes into the text that WARC headers, CDXJ lines and the package's JSON
 * carry. CdxTimestamp takes its digits from IsoDate, so both date forms are cut to the same range.
 * The percent-encoding functions differ only in the test they hand to AppendPercentEncoded, while
 * JsonString picks one character set for the whole string. The functions keep no state and report
 * no bad input: it is clamped, escaped or replaced by a default.
 */
#include "archive/warc_text.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace archive {
namespace {

// Slash, semicolon, blank and control bytes are not in the set, so a token can neither start a
// parameter nor break a header line. Empty text is no token.
bool IsToken(std::string_view s) {
  if (s.empty()) return false;
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum && std::string_view("!#$%&'*+-.^_`|~").find(ch) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

// The length of the UTF-8 sequence at s[i], 0 when none is there.
size_t Utf8Length(std::string_view s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  size_t n;
  // The smallest code point that needs n bytes. It rejects overlong forms: C0 80 decodes to 0,
  // which is below 0x80.
  uint32_t min;
  uint32_t cp;
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) {
    n = 2, min = 0x80, cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3, min = 0x800, cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4, min = 0x10000, cp = c & 0x07;
  } else {
    return 0;
  }
  // Tested before the following bytes are read, so a sequence cut off at the end counts as
  // invalid. Callers keep i below s.size(), so the subtraction cannot wrap.
  if (s.size() - i < n) return 0;
  for (size_t k = 1; k < n; ++k) {
    const auto d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (d & 0x3F);
  }
  // Also refuses surrogates and values past the Unicode range, such as F4 90 80 80, which decodes
  // to 0x110000.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

bool IsUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const size_t n = Utf8Length(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// Windows Latin-1 (code page 1252) as Unicode: 0x80-0x9F hold the letters
// and signs the code page puts there; its five unused places map to C1.
uint32_t Cp1252(unsigned char c) {
  static constexpr uint16_t k80[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  // Byte 0x80 becomes 0x20AC from the table; outside 0x80-0x9F the byte value is the code point.
  return (c >= 0x80 && c < 0xA0) ? k80[c - 0x80] : c;
}

// Writes at most three bytes, enough for code points up to 0xFFFF and so for all that Cp1252
// returns. 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

std::string IsoDate(int64_t seconds) {
  constexpr int64_t kLast = 253402300799;  // 9999-12-31T23:59:59Z
  // The clamp keeps the year within four digits, which the fixed positions of the template below
  // depend on.
  if (seconds < 0) seconds = 0;
  if (seconds > kLast) seconds = kLast;
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  std::string text = "0000-00-00T00:00:00Z";
  const auto digits = [&text](size_t at, int value, int count) {
    // Fills from the right, so short values keep their leading zeros: 7 with a count of 2 gives
    // "07".
    for (int i = count - 1; i >= 0; --i, value /= 10) {
      text[at + static_cast<size_t>(i)] = static_cast<char>('0' + value % 10);
    }
  };
  digits(0, tm.tm_year + 1900, 4);
  digits(5, tm.tm_mon + 1, 2);
  digits(8, tm.tm_mday, 2);
  digits(11, tm.tm_hour, 2);
  digits(14, tm.tm_min, 2);
  digits(17, tm.tm_sec, 2);
  return text;
}

std::string CdxTimestamp(int64_t seconds) {
  std::string out;
  for (const char c : IsoDate(seconds)) {
    if (c >= '0' && c <= '9') out.push_back(c);
  }
  return out;
}

std::string UriText(std::string_view address) {
  std::string out;
  out.reserve(address.size());
  // "%" is let through so that existing escapes are not encoded twice: "a b%20c" becomes
  // "a%20b%20c".
  AppendPercentEncoded(out, address, [](unsigned char c) {
    return c <= 0x20 || c >= 0x7F ||
           std::string_view("\"<>\\^`{|}").find(static_cast<char>(c)) != std::string::npos;
  });
  return out;
}

void AppendFieldValue(std::string& out, std::string_view value) {
  // Encoding "%" too keeps the value reversible: a literal "%0A" is written "%250A" and cannot be
  // mistaken for an encoded LF.
  AppendPercentEncoded(out, value,
                       [](unsigned char c) { return c < 0x20 || c >= 0x7F || c == '%'; });
}

void AppendHeaderValue(std::string& out, std::string_view value) {
  AppendPercentEncoded(out, value, [](unsigned char c) { return c < 0x20 || c >= 0x7F; });
}

std::string ContentType(std::string_view type, std::string_view charset) {
  const size_t slash = type.find('/');
  // The split is at the first slash, so a second slash, or a parameter already in the type, fails
  // the token test and the whole type is replaced.
  const bool media = slash != std::string_view::npos && IsToken(type.substr(0, slash)) &&
                     IsToken(type.substr(slash + 1));
  std::string out = media ? std::string(type) : "application/octet-stream";
  // A charset is dropped along with a refused type, since it would say nothing about octet-stream.
  if (media && IsToken(charset)) out += "; charset=" + std::string(charset);
  return out;
}

std::string JsonString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  const bool plain = std::all_of(text.begin(), text.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
  });
  if (plain) {  // most addresses and types: nothing to escape
    out.append(text);
    out.push_back('"');
    return out;
  }
  // Decided once for the whole text, so a single bad byte switches every byte to code page 1252:
  // C3 A9 alone is one character, but C3 A9 FF becomes three.
  const bool utf8 = IsUtf8(text);
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"':
        out += "\\\"";
        // Goes on with the for loop, past the code below the switch.
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '\b':
        out += "\\b";
        continue;
      case '\f':
        out += "\\f";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\t':
        out += "\\t";
        continue;
      default:
        break;
    }
    if (c < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
    } else if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (utf8) {
      const size_t n = Utf8Length(text, i);
      out.append(text.substr(i, n));
      // The loop's own ++i adds the last step. n is at least 1 here because the whole text has
      // passed IsUtf8.
      i += n - 1;
    } else {
      AppendUtf8(out, Cp1252(c));
    }
  }
  out.push_back('"');
  return out;
}

}  // namespace archive
