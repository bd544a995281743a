// The record search over bytes already in memory, for each form of the byte
// masks (byte_masks.h). Included by the search's own source files only: one
// of them is compiled for processors with AVX2, so everything here has
// internal linkage and each file keeps its own copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "cacheindex/byte_masks.h"

namespace cacheindex {

namespace detail {

// The most bytes that one round of the search goes through: every record
// found in them fits one batch.
constexpr long kScanSpan = 16384;

// One record found, as pointers into the bytes searched: the name's bytes
// after its "M", the type (its first byte to be read as "t" when html is
// set) and the address.
struct RecordBytes {
  const unsigned char* name;
  const unsigned char* type;
  const unsigned char* address;
  uint16_t address_size;
  uint8_t name_size;
  uint8_t type_size;
  bool html;
};

// Where the records found go: gathered here and handed on in batches, so
// that the search runs without a call per record. The search stops a round
// when the batch is full and hands on every record it gathered before it
// returns: the bytes pointed to stay valid until then only.
struct RecordBatch {
  // Records lie at least 42 bytes apart: a round never fills it.
  static constexpr int kCapacity = kScanSpan / 32;
  using Emit = void (*)(const void* context, const RecordBytes* records, int count);

  RecordBatch(Emit e, const void* c) : emit(e), context(c) {}
  bool Full() const { return count == kCapacity; }
  RecordBytes& Add() { return records[count++]; }
  void Flush() {
    const int n = count;
    count = 0;
    if (n > 0) emit(context, records, n);
  }

  Emit emit;
  const void* context;
  int count = 0;
  RecordBytes records[kCapacity];
};

// Every byte that one record reads, counted from the byte after its name's
// "M", with the 64-byte loads that run past each piece: 11 name bytes and
// their end byte, 37 field bytes, 25 type bytes and their end byte (up to
// q[75]), the address search over 150 bytes (loads up to q[268]) and 255
// address bytes with their end byte (loads up to q[479]).
constexpr long kRecordReach = 512;
// The least number of bytes in memory for a search for the next name: the
// bytes searched are those beyond a record's reach.
constexpr long kSearchWindow = 1024;

}  // namespace detail

namespace {

using masks::kAddressHigh;
using masks::kAddressLow;
using masks::kFieldHigh;
using masks::kFieldLow;
using masks::kNameHigh;
using masks::kNameLow;
using masks::kTypeHigh;
using masks::kTypeLow;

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
// The address search begins at q[39] at the earliest (q the byte after the
// name's "M"): a name of 8 bytes, the short form's fields, a type of 5.
constexpr int kPairWindow = 1 + 7 + kBinaryFields + 5 + 1;

inline bool FieldByte(unsigned char c) { return c >= kFieldLow && c <= kFieldHigh; }
using masks::DigitOrCapital;
inline bool AddressStart(unsigned char p, unsigned char c) {
  return (p == 'h' && c == 't') || (p == 'g' && c == 'o') || (p == 'f' && c == 't');
}
inline int LowestBit(uint64_t m) { return __builtin_ctzll(m); }
// The bits below bit n (0 <= n <= 64).
inline uint64_t BitsBelow(long n) { return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; }

// Where the search goes on after one record: with the search for a name from
// `at` (the byte before `at` is dropped), or with a name whose byte after the
// "M" is at `at` ("M0" met in the address search).
struct Step {
  bool new_name;
  const unsigned char* at;
};

// The first k with 1 <= k < len where s[k - 1] is "M" and s[k] a digit or a
// capital; len when there is none. Reads up to 64 bytes past s + len.
template <class M>
long FindNamePair(const unsigned char* s, long len, const M& masks) {
  for (long i = 0; i < len - 1; i += 64) {
    for (uint64_t c = masks.NameStarts64(s + i) & BitsBelow(len - 1 - i); c != 0; c &= c - 1) {
      const long k = i + LowestBit(c) + 1;
      if (DigitOrCapital(s[k])) return k;
    }
  }
  return len;
}

// The search for the address start over a[0..149]: the first m from 1 to 149
// where (a[m - 1], a[m]) begins an address or is "M0"; 149 when none is (the
// search then stops after its 150 reads with the pair a[148], a[149]).
// Reads up to a[192].
template <class M>
int FindAddressStart(const unsigned char* a, const M& masks) {
  for (int i = 0; i < kAddressSearch - 1; i += 64) {
    const uint64_t pairs = masks.AddressPairs64(a + i) & BitsBelow(kAddressSearch - 1 - i);
    if (pairs != 0) return i + LowestBit(pairs) + 1;
  }
  return kAddressSearch - 1;
}

// How many address bytes (at most 255) s[0..) holds, when there are 64 or
// more: out of line, since addresses are shorter as a rule and the record's
// own code then keeps its values in registers.
template <class M>
[[gnu::noinline]] int LongAddress(const unsigned char* s, const M& masks) {
  int len = 64;
  for (;;) {
    const uint64_t outside = ~masks.AddressBytes64(s + len);
    if (outside != 0) {
      len += LowestBit(outside);
      break;
    }
    len += 64;
    if (len >= kMaxAddress - 1) break;
  }
  return len > kMaxAddress - 1 ? kMaxAddress - 1 : len;
}

// One record from the byte q after its name's "M", with kRecordReach bytes
// readable from q: the steps of the byte-by-byte search, on the bytes at once.
template <class M>
Step FastRecord(const unsigned char* q, detail::RecordBatch& out, const M& masks) {
  // The byte classes of the name, the fields and the type, all read at once
  // from q: each step below then takes a shift of these masks, not a load.
  // The name ends by q[11]; the fields lie from q[n + 1] to q[n + 38], at
  // most q[49]; the type begins at q[n + 26] or later (n >= 7) and, with the
  // byte after it, ends by q[75].
  const uint64_t name_bytes = masks.NameBytes64(q);
  const uint64_t field_bytes = masks.FieldBytes64(q);
  const uint64_t type_bytes = masks.TypeBytes64(q + 32);
  // The address pairs of q[39..167), from where the address search begins
  // at the earliest: read before the type's end is known, they need not
  // wait for it.
  const uint64_t pairs0 = masks.AddressPairs64(q + kPairWindow);
  const uint64_t pairs1 = masks.AddressPairs64(q + kPairWindow + 64);

  // The name: "M" and up to 11 name bytes; the byte after them ends it.
  const int n = LowestBit(~name_bytes | (uint64_t{1} << (kMaxName - 1)));
  if (n + 1 < kMinName) return {false, q + n + 1};

  // The binary fields after the end byte lie outside the printable bytes;
  // then the type's first byte, or the long form's further fields before it.
  const int fields = n + 1;
  const uint64_t printable = (field_bytes >> fields) & BitsBelow(kBinaryFields);
  if (printable != 0) return {false, q + fields + LowestBit(printable) + 1};
  int type_at = fields + kBinaryFields;
  if (((field_bytes >> type_at) & 1) == 0) {
    type_at += kLongFormFields;
    if (((field_bytes >> type_at) & 1) == 0) return {false, q + type_at + 1};
  }
  const unsigned char* t = q + type_at;

  // The type: up to kMaxType type bytes.
  const int k = LowestBit(~(type_bytes >> (type_at - 32)) | (uint64_t{1} << kMaxType));
  if (k < kMinType) return {false, t + k + 1};

  // The address: its start, then up to 255 address bytes after the byte in
  // front of it (which begins the address).
  const unsigned char* a = t + k + 1;
  // The pairs from a[0] (bit b of the window, 0 <= b <= 36) to the end of
  // the window, a[127 - b]; where none is there, the whole search for the
  // address start runs from a.
  const int b = type_at + k + 1 - kPairWindow;
  const uint64_t from_a0 = (pairs0 >> b) | ((pairs1 << 1) << (63 - b));
  const uint64_t from_a1 = pairs1 >> b;
  int m = from_a0 != 0 ? LowestBit(from_a0) + 1 : LowestBit(from_a1 | (uint64_t{1} << 63)) + 65;
  if ((from_a0 | from_a1) == 0) m = FindAddressStart(a, masks);
  if (a[m - 1] == 'M' && a[m] == '0') return {true, a + m};
  const unsigned char* s = a + m;
  const uint64_t outside = ~masks.AddressBytes64(s);
  const int len = outside != 0 ? LowestBit(outside) : LongAddress(s, masks);

  detail::RecordBytes& r = out.Add();
  r.name = q;
  r.name_size = static_cast<uint8_t>(n);
  r.type = t;
  r.type_size = static_cast<uint8_t>(k);
  // "html" within t[0..k).
  r.html = (masks.HtmlStarts64(t) & BitsBelow(k - 3)) != 0;
  r.address = s - 1;
  r.address_size = static_cast<uint16_t>(len + 1);
  return {false, s + len + 1};
}

// Goes through the bytes s[0..avail) from a search for a name (at_name
// false: the byte before s[0] is dropped) or from a name whose byte after
// the "M" is s[0] (at_name true), as long as every record found there has
// its whole reach in memory, through at most kScanSpan bytes. Returns how
// many bytes it went through; at_name tells how the search goes on from
// there. Every record found is handed on before it returns.
//
// The search for the next name starts kAheadFrom bytes after the current
// name, before the record is read: in a cache index the first name there is
// nearly always the next record's, and a processor can then read two records
// at a time. It is taken when the record ended at or after its start and its
// "M" lies at or after the byte where the search would go on; otherwise the
// search runs from there.
constexpr long kAheadFrom = 128;
template <class M>
long ScanBytes(const unsigned char* s, long avail, bool& at_name, detail::RecordBatch& out) {
  if (avail > detail::kScanSpan + detail::kRecordReach) {
    avail = detail::kScanSpan + detail::kRecordReach;
  }
  const M masks;
  const long search_end = avail - detail::kRecordReach;
  // The first name from position `from` (its "M" at from or later), or
  // search_end.
  auto name_from = [&](long from) {
    return search_end - from < 2 ? search_end
                                 : from + FindNamePair(s + from, search_end - from, masks);
  };
  // name_from(from) for the search ahead: where the first "M" within 128
  // bytes begins the name, from one or two masks.
  auto name_ahead = [&](long from) {
    if (from + 128 < search_end) {
      long i = from;
      uint64_t c = masks.NameStarts64(s + i);
      if (c == 0) {
        i += 64;
        c = masks.NameStarts64(s + i);
      }
      if (c != 0) {
        const long k = i + LowestBit(c) + 1;
        if (DigitOrCapital(s[k])) return k;
      }
    }
    return name_from(from);
  };
  long x = 0;
  if (!at_name) {
    x = name_from(0);
    if (x == search_end) return search_end - 1;  // s[search_end - 1] starts the next round
    at_name = true;
  }
  for (;;) {
    if (avail - x < detail::kRecordReach || out.Full()) break;
    const long ahead = name_ahead(x + kAheadFrom);
    const Step step = FastRecord(s + x, out, masks);
    const long at = step.at - s;
    if (step.new_name) {
      x = at;
    } else if (at >= x + kAheadFrom && ahead < search_end && ahead - 1 >= at) {
      x = ahead;
    } else {
      x = name_from(at);
      if (x == search_end) {
        at_name = false;
        x = at > search_end - 1 ? at : search_end - 1;
        break;
      }
    }
  }
  out.Flush();
  return x;
}

}  // namespace

}  // namespace cacheindex
