// The record search written out step by step, one byte per request and no
// shortcuts, over a byte reader that is just as literal, as a yardstick for
// the scanner's fast paths and its read-ahead (tests and fuzzing compare the
// two on the same bytes).
#pragma once

#include <functional>
#include <string>
#include <vector>

// The yardstick is not what a fuzzer explores: clang leaves it out of the
// coverage instrumentation, so that its byte-by-byte comparisons cost no
// callbacks (the search it is held against keeps them).
#if defined(__clang__)
#define LITERAL_SCAN_UNTRACED __attribute__((no_sanitize("coverage")))
#else
#define LITERAL_SCAN_UNTRACED
#endif

namespace literal_scan {

// A 4096-byte buffer, a read position and a fill count, both starting at 1.
class Reader {
 public:
  using ReadBlock = std::function<long(unsigned char* buffer, long count)>;
  explicit Reader(ReadBlock read) : read_(std::move(read)) {}

  LITERAL_SCAN_UNTRACED unsigned char Next() {
    if (pos_ >= fill_) {
      if (fill_ >= 1) fill_ = read_(buf_, 4096);
      pos_ = 0;
    }
    ++pos_;
    return buf_[pos_ - 1];
  }
  bool Remains() const { return fill_ > 0; }

 private:
  ReadBlock read_;
  unsigned char buf_[4096] = {};
  long pos_ = 1;
  long fill_ = 1;
};

struct Record {
  std::string name, type, address;
  bool operator==(const Record&) const = default;
};

LITERAL_SCAN_UNTRACED inline std::vector<Record> Scan(Reader& r) {
  std::vector<Record> out;
  auto name_byte = [](unsigned c) { return c >= 33 && c <= 90; };
  auto field = [](unsigned c) { return c >= 32 && c <= 127; };
  auto type_byte = [](unsigned c) { return c >= 33 && c <= 127; };
  auto addr_byte = [](unsigned c) { return c >= 33 && c <= 128; };
  std::string name, type, address;
  unsigned char c = r.Next(), p = ' ';
step1:
  name.clear();
  c = ' ';
  p = ' ';
step2:
  if (p == 'M' && ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) goto step4;
  if (!r.Remains()) goto step4;
  p = c;
  c = r.Next();
  goto step2;
step4:
  address.clear();
  type.clear();
  if (!r.Remains()) goto step11;
  {
    name = "M";
    int i = 1;
    while (name_byte(c) && i < 12 && r.Remains()) {
      name += static_cast<char>(c);
      ++i;
      c = r.Next();
    }
    if (r.Remains() && i < 8) goto step1;
    for (int j = 1; j <= 26; ++j) {
      c = r.Next();
      if (j < 26 && field(c)) goto step1;
    }
    if (!field(c)) {
      for (int j = 1; j <= 12; ++j) c = r.Next();
    }
    if (!field(c)) goto step1;
  }
step11:
  type.clear();
  {
    int k = 0;
    while (type_byte(c) && k < 25 && r.Remains()) {
      type += static_cast<char>(c);
      c = r.Next();
      ++k;
    }
    if (type.find("html") != std::string::npos) type[0] = 't';
    if (r.Remains() && k < 5) goto step1;
  }
  {
    address.clear();
    c = ' ';
    p = ' ';
    int j = 0;
    for (;;) {
      if ((p == 'h' && c == 't') || (p == 'g' && c == 'o') || (p == 'f' && c == 't')) break;
      if (j >= 150) break;
      if (p == 'M' && c == '0') break;
      if (!r.Remains()) break;
      p = c;
      c = r.Next();
      ++j;
    }
    if (r.Remains() && p == 'M' && c == '0') goto step4;
    if (!r.Remains()) goto step27;
    address = std::string(1, static_cast<char>(p));
    int k = 0;
    while (addr_byte(c) && k < 255 && r.Remains()) {
      address += static_cast<char>(c);
      ++k;
      c = r.Next();
    }
    out.push_back({name, type, address});
  }
step27:
  if (r.Remains()) goto step1;
  return out;
}

}  // namespace literal_scan
