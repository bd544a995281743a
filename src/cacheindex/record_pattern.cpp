#include "cacheindex/record_pattern.h"

#include <cstring>

namespace cacheindex {

namespace {

constexpr int kMaxName = 12;
constexpr int kMaxType = 25;
constexpr int kMaxAddress = 256;
constexpr int kAddressSearch = 150;

inline bool NameByte(unsigned char c) { return c >= 33 && c <= 90; }
inline bool FieldByte(unsigned char c) { return c >= 32 && c <= 127; }
inline bool TypeByte(unsigned char c) { return c >= 33 && c <= 127; }
inline bool AddressByte(unsigned char c) { return c >= 33 && c <= 128; }
inline bool DigitOrCapital(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}
inline bool AddressStart(unsigned char p, unsigned char c) {
  return (p == 'h' && c == 't') || (p == 'g' && c == 'o') || (p == 'f' && c == 't');
}

// A small text of at most N bytes on the stack.
template <int N>
struct Field {
  char text[N];
  int size = 0;
  void clear() { size = 0; }
  void push(unsigned char c) { text[size++] = static_cast<char>(c); }
  std::string_view view() const { return {text, static_cast<size_t>(size)}; }
};

// The search for the next name: reads until the byte before the current one is
// "M" and the current one a digit or capital, or no data remains. Runs of bytes
// without an "M" are handed out at once: no pair inside them can match.
inline void FindName(ByteReader& r, unsigned char& p, unsigned char& c) {
  for (;;) {
    if (p == 'M' && DigitOrCapital(c)) return;
    if (!r.Remains()) return;
    if (c != 'M') {
      const unsigned char* from = r.Unread();
      long left = r.UnreadCount();
      const void* hit = left > 0 ? std::memchr(from, 'M', static_cast<size_t>(left)) : nullptr;
      long skip = hit ? static_cast<const unsigned char*>(hit) - from : left;
      if (skip > 0) {
        c = from[skip - 1];
        r.Skip(skip);
      }
    }
    p = c;
    c = r.Next();
  }
}

// The search for the address start, at most 150 reads; j counts them. Bytes
// that cannot begin a start pair ("h", "g", "f" or "M") are handed out at once
// while the budget allows.
inline void FindAddressStart(ByteReader& r, unsigned char& p, unsigned char& c, int& j) {
  for (;;) {
    if (AddressStart(p, c)) return;
    if (j >= kAddressSearch) return;
    if (p == 'M' && c == '0') return;
    if (!r.Remains()) return;
    if (c != 'h' && c != 'g' && c != 'f' && c != 'M') {
      const unsigned char* from = r.Unread();
      long limit = r.UnreadCount();
      // Leave the last read of the budget to the plain step below.
      if (limit > kAddressSearch - j - 1) limit = kAddressSearch - j - 1;
      long n = 0;
      while (n < limit) {
        unsigned char b = from[n];
        if (b == 'h' || b == 'g' || b == 'f' || b == 'M') break;
        ++n;
      }
      if (n > 0) {
        c = from[n - 1];
        r.Skip(n);
        j += static_cast<int>(n);
      }
    }
    p = c;
    c = r.Next();
    ++j;
  }
}

}  // namespace

void FindCacheRecords(ByteReader& r, const RecordSink& sink) {
  Field<kMaxName> name;
  Field<kMaxType> type;
  Field<kMaxAddress> address;
  unsigned char c = r.Next();  // the first byte, dropped by the first restart
  unsigned char p;

restart:
  name.clear();
  c = ' ';
  p = ' ';
  FindName(r, p, c);

read_name:
  address.clear();
  type.clear();
  if (!r.Remains()) goto read_type;
  {
    name.clear();
    name.push('M');
    int i = 1;
    while (NameByte(c) && i < kMaxName && r.Remains()) {
      name.push(c);
      ++i;
      c = r.Next();
    }
    if (r.Remains() && i < 8) goto restart;

    // The 25 bytes after the name's end byte must all lie outside 32..127.
    for (int j = 1; j <= 26; ++j) {
      c = r.Next();
      if (j < 26 && FieldByte(c)) goto restart;
    }
    if (!FieldByte(c)) {
      for (int j = 0; j < 12; ++j) c = r.Next();
    }
    if (!FieldByte(c)) goto restart;
  }

read_type:
  type.clear();
  {
    int k = 0;
    while (TypeByte(c) && k < kMaxType && r.Remains()) {
      type.push(c);
      c = r.Next();
      ++k;
    }
    if (type.view().find("html") != std::string_view::npos) type.text[0] = 't';
    if (r.Remains() && k < 5) goto restart;
  }

  {
    address.clear();
    c = ' ';
    p = ' ';
    int j = 0;
    FindAddressStart(r, p, c, j);
    if (r.Remains() && p == 'M' && c == '0') goto read_name;
    if (!r.Remains()) goto next;

    address.push(p);
    int k = 0;
    while (AddressByte(c) && k < kMaxAddress - 1 && r.Remains()) {
      address.push(c);
      ++k;
      c = r.Next();
    }
    sink(name.view(), type.view(), address.view());
  }

next:
  if (r.Remains()) goto restart;
}

}  // namespace cacheindex
