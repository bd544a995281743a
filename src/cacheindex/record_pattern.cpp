#include "cacheindex/record_pattern.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cacheindex {

namespace {

// Byte classes of the record's parts.
constexpr unsigned char kNameLow = 33, kNameHigh = 90;   // "!" to "Z"
constexpr unsigned char kTypeLow = 33, kTypeHigh = 127;  // "!" to DEL
constexpr unsigned char kAddressLow = 33, kAddressHigh = 128;
constexpr unsigned char kFieldLow = 32, kFieldHigh = 127;  // printable: no binary field

// Lengths: a name is kept from 8 bytes, a type from 5.
constexpr int kMinName = 8;
constexpr int kMaxName = 12;
constexpr int kMinType = 5;
constexpr int kMaxType = 25;
constexpr int kMaxAddress = 256;
// Reads the search for the address start may take.
constexpr int kAddressSearch = 150;
// After the name's end byte: 25 bytes of binary fields; the byte after them
// begins the type, unless the record has the long form, whose 12 more bytes
// of fields come first.
constexpr int kBinaryFields = 25;
constexpr int kLongFormFields = 12;
// The SSE2 scans handle 16 bytes at a time.
constexpr int kVector = 16;

inline bool FieldByte(unsigned char c) { return c >= kFieldLow && c <= kFieldHigh; }
inline bool DigitOrCapital(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}
inline bool AddressStart(unsigned char p, unsigned char c) {
  return (p == 'h' && c == 't') || (p == 'g' && c == 'o') || (p == 'f' && c == 't');
}

// A small text of at most N bytes on the stack, with room for one vector
// store past its end.
template <int N>
struct Field {
  char text[N + kVector];
  int size = 0;
  void clear() { size = 0; }
  void push(unsigned char c) { text[size++] = static_cast<char>(c); }
  char* end() { return text + size; }
  std::string_view view() const { return {text, static_cast<size_t>(size)}; }
};

// Length of the run at the start of from[0..n) of bytes within lo..hi; the
// run is copied to out, which has room for n + kVector bytes.
inline long CopySpanInRange(const unsigned char* from, long n, unsigned char lo, unsigned char hi,
                            char* out) {
  long i = 0;
#if defined(__SSE2__)
  const __m128i low = _mm_set1_epi8(static_cast<char>(lo));
  const __m128i width = _mm_set1_epi8(static_cast<char>(hi - lo));
  const __m128i zero = _mm_setzero_si128();
  for (; i + kVector <= n; i += kVector) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
    // In range when (b - lo) does not exceed hi - lo, as unsigned bytes.
    __m128i over = _mm_subs_epu8(_mm_sub_epi8(v, low), width);
    int inside = _mm_movemask_epi8(_mm_cmpeq_epi8(over, zero));
    if (inside != 0xFFFF) return i + __builtin_ctz(static_cast<unsigned>(~inside & 0xFFFF));
  }
#endif
  for (; i < n; ++i) {
    if (from[i] < lo || from[i] > hi) return i;
    out[i] = static_cast<char>(from[i]);
  }
  return n;
}

// Index of the first byte of from[0..n) within lo..hi, or n.
inline long FirstInRange(const unsigned char* from, long n, unsigned char lo, unsigned char hi) {
  long i = 0;
#if defined(__SSE2__)
  const __m128i low = _mm_set1_epi8(static_cast<char>(lo));
  const __m128i width = _mm_set1_epi8(static_cast<char>(hi - lo));
  const __m128i zero = _mm_setzero_si128();
  for (; i + kVector <= n; i += kVector) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    __m128i over = _mm_subs_epu8(_mm_sub_epi8(v, low), width);
    int inside = _mm_movemask_epi8(_mm_cmpeq_epi8(over, zero));
    if (inside != 0) return i + __builtin_ctz(static_cast<unsigned>(inside));
  }
#endif
  for (; i < n; ++i) {
    if (from[i] >= lo && from[i] <= hi) return i;
  }
  return n;
}

// Reads while c lies within lo..hi, the text has fewer than max bytes and data
// remains, appending each c to text: the loop "while c is in the class and
// k < max and data remains: append c, read". Inside the current block the run
// is taken from the buffer at once; only a block end goes through Next().
template <int N>
inline int ReadWhile(ByteReader& r, unsigned char& c, Field<N>& text, int k, int max,
                     unsigned char lo, unsigned char hi) {
  while (c >= lo && c <= hi && k < max && r.Remains()) {
    text.push(c);
    ++k;
    const unsigned char* u = r.Unread();
    const long avail = r.UnreadCount();
    const long limit = avail < max - k ? avail : max - k;
    const long i = CopySpanInRange(u, limit, lo, hi, text.end());
    text.size += static_cast<int>(i);
    k += static_cast<int>(i);
    if (i < avail) {
      c = u[i];
      r.Skip(i + 1);
    } else {
      r.Skip(i);
      c = r.Next();
    }
  }
  return k;
}

// Index of the first byte among from[0..n) that is "f", "g", "h" or "M", or n.
inline long FirstStartByte(const unsigned char* from, long n) {
  long i = 0;
#if defined(__SSE2__)
  const __m128i f = _mm_set1_epi8('f'), g = _mm_set1_epi8('g'), h = _mm_set1_epi8('h'),
                m = _mm_set1_epi8('M');
  for (; i + kVector <= n; i += kVector) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, f), _mm_cmpeq_epi8(v, g)),
                               _mm_or_si128(_mm_cmpeq_epi8(v, h), _mm_cmpeq_epi8(v, m)));
    int mask = _mm_movemask_epi8(hit);
    if (mask != 0) return i + __builtin_ctz(static_cast<unsigned>(mask));
  }
#endif
  for (; i < n; ++i) {
    unsigned char b = from[i];
    if (b == 'h' || b == 'g' || b == 'f' || b == 'M') return i;
  }
  return n;
}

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

// The search for the address start, at most kAddressSearch reads; j counts them. Bytes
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
      long n = FirstStartByte(from, limit);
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
    i = ReadWhile(r, c, name, i, kMaxName, kNameLow, kNameHigh);
    if (r.Remains() && i < kMinName) goto restart;

    // The binary fields after the name's end byte must all lie outside the
    // printable bytes.
    constexpr int kShortForm = kBinaryFields + 1;  // the fields and the type's first byte
    if (r.UnreadCount() >= kShortForm + kLongFormFields) {
      const unsigned char* u = r.Unread();
      const long printable = FirstInRange(u, kBinaryFields, kFieldLow, kFieldHigh);
      if (printable < kBinaryFields) {
        c = u[printable];
        r.Skip(printable + 1);
        goto restart;
      }
      c = u[kBinaryFields];
      if (FieldByte(c)) {
        r.Skip(kShortForm);
      } else {
        c = u[kShortForm + kLongFormFields - 1];
        r.Skip(kShortForm + kLongFormFields);
      }
    } else {
      for (int j = 1; j <= kShortForm; ++j) {
        c = r.Next();
        if (j < kShortForm && FieldByte(c)) goto restart;
      }
      if (!FieldByte(c)) {
        for (int j = 0; j < kLongFormFields; ++j) c = r.Next();
      }
    }
    if (!FieldByte(c)) goto restart;
  }

read_type:
  type.clear();
  {
    int k = ReadWhile(r, c, type, 0, kMaxType, kTypeLow, kTypeHigh);
    if (type.view().find("html") != std::string_view::npos) type.text[0] = 't';
    if (r.Remains() && k < kMinType) goto restart;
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
    ReadWhile(r, c, address, 0, kMaxAddress - 1, kAddressLow, kAddressHigh);
    sink(name.view(), type.view(), address.view());
  }

next:
  if (r.Remains()) goto restart;
}

}  // namespace cacheindex
