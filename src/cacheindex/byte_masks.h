// Bit masks over 64 bytes at a time for the record search: bit i tells
// whether byte i belongs to one of a record's byte classes or begins one of
// the pairs the search looks for. Two forms here with the same results: SSE2
// vector loads (every x86-64 processor has them) and plain byte loops for
// other processors; the AVX2 and AVX-512 forms live in their own source
// files, compiled for those processors. Every mask reads the 64 bytes from
// the pointer, AddressPairs64 65 and HtmlStarts64 67.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cacheindex::masks {

// Byte classes of the record's parts.
constexpr unsigned char kNameLow = 33, kNameHigh = 90;   // "!" to "Z"
constexpr unsigned char kTypeLow = 33, kTypeHigh = 127;  // "!" to DEL
constexpr unsigned char kAddressLow = 33, kAddressHigh = 128;
constexpr unsigned char kFieldLow = 32, kFieldHigh = 127;  // printable: no binary field

inline bool DigitOrCapital(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}
inline bool AddressPair(unsigned char a, unsigned char b) {
  return ((a == 'h' || a == 'f') && b == 't') || (a == 'g' && b == 'o') || (a == 'M' && b == '0');
}

// Every form has these masks:
//  NameBytes64, FieldBytes64, TypeBytes64, AddressBytes64: the bytes of each
//    class above;
//  AddressPairs64: the bytes that begin "ht", "go", "ft" or "M0";
//  NameStarts64: the bytes "M", where a name may begin;
//  HtmlStarts64: the bytes that begin "html".
struct Portable {
  template <class Test>
  static uint64_t Bits(const unsigned char* p, Test test) {
    uint64_t m = 0;
    for (int i = 0; i < 64; ++i) m |= static_cast<uint64_t>(test(p + i)) << i;
    return m;
  }
  static bool In(unsigned char c, unsigned char lo, unsigned char hi) { return c >= lo && c <= hi; }

  uint64_t NameBytes64(const unsigned char* p) const {
    return Bits(p, [](const unsigned char* c) { return In(*c, kNameLow, kNameHigh); });
  }
  uint64_t FieldBytes64(const unsigned char* p) const {
    return Bits(p, [](const unsigned char* c) { return In(*c, kFieldLow, kFieldHigh); });
  }
  uint64_t TypeBytes64(const unsigned char* p) const {
    return Bits(p, [](const unsigned char* c) { return In(*c, kTypeLow, kTypeHigh); });
  }
  uint64_t AddressBytes64(const unsigned char* p) const {
    return Bits(p, [](const unsigned char* c) { return In(*c, kAddressLow, kAddressHigh); });
  }
  uint64_t AddressPairs64(const unsigned char* p) const {
    return Bits(p, [](const unsigned char* c) { return AddressPair(c[0], c[1]); });
  }
  uint64_t NameStarts64(const unsigned char* p) const {
    return Bits(p, [](const unsigned char* c) { return *c == 'M'; });
  }
  uint64_t HtmlStarts64(const unsigned char* p) const {
    return Bits(p, [](const unsigned char* c) { return std::memcmp(c, "html", 4) == 0; });
  }
};

// The 64-byte masks from two masks of 32 bytes, for the forms whose vectors
// are narrower.
template <class Half>
struct Joined {
  using Mask32 = uint32_t (Half::*)(const unsigned char*) const;
  template <Mask32 mask>
  uint64_t Both(const unsigned char* p) const {
    return (half.*mask)(p) | (static_cast<uint64_t>((half.*mask)(p + 32)) << 32);
  }
  uint64_t NameBytes64(const unsigned char* p) const { return Both<&Half::NameBytes32>(p); }
  uint64_t FieldBytes64(const unsigned char* p) const { return Both<&Half::FieldBytes32>(p); }
  uint64_t TypeBytes64(const unsigned char* p) const { return Both<&Half::TypeBytes32>(p); }
  uint64_t AddressBytes64(const unsigned char* p) const { return Both<&Half::AddressBytes32>(p); }
  uint64_t AddressPairs64(const unsigned char* p) const { return Both<&Half::AddressPairs32>(p); }
  uint64_t NameStarts64(const unsigned char* p) const { return Both<&Half::NameStarts32>(p); }
  uint64_t HtmlStarts64(const unsigned char* p) const { return Both<&Half::HtmlStarts32>(p); }
  Half half;
};

#if defined(__SSE2__)
struct Sse2Half {
  static __m128i Load(const unsigned char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  }
  static __m128i Bytes(unsigned char b) { return _mm_set1_epi8(static_cast<char>(b)); }
  // 0xFF for the bytes from lo to hi: b - lo, as an unsigned byte, does not
  // exceed hi - lo.
  static __m128i InRange(__m128i v, unsigned char lo, unsigned char hi) {
    const __m128i width = Bytes(static_cast<unsigned char>(hi - lo));
    return _mm_cmpeq_epi8(_mm_max_epu8(_mm_sub_epi8(v, Bytes(lo)), width), width);
  }
  static __m128i Equal(__m128i v, unsigned char b) { return _mm_cmpeq_epi8(v, Bytes(b)); }
  static uint32_t Bits(__m128i low, __m128i high) {
    return static_cast<uint32_t>(_mm_movemask_epi8(low)) |
           (static_cast<uint32_t>(_mm_movemask_epi8(high)) << 16);
  }
  // A mask of 32 bytes from one of 16 bytes.
  template <class Bytes16>
  static uint32_t Bits32(const unsigned char* p, Bytes16 bytes) {
    return Bits(bytes(p), bytes(p + 16));
  }
  static uint32_t Range32(const unsigned char* p, unsigned char lo, unsigned char hi) {
    return Bits32(p, [=](const unsigned char* q) { return InRange(Load(q), lo, hi); });
  }

  uint32_t NameBytes32(const unsigned char* p) const { return Range32(p, kNameLow, kNameHigh); }
  uint32_t FieldBytes32(const unsigned char* p) const { return Range32(p, kFieldLow, kFieldHigh); }
  uint32_t TypeBytes32(const unsigned char* p) const { return Range32(p, kTypeLow, kTypeHigh); }
  uint32_t AddressBytes32(const unsigned char* p) const {
    return Range32(p, kAddressLow, kAddressHigh);
  }
  uint32_t AddressPairs32(const unsigned char* p) const {
    return Bits32(p, [](const unsigned char* q) {
      const __m128i v = Load(q), w = Load(q + 1);
      const __m128i ht = _mm_and_si128(_mm_or_si128(Equal(v, 'h'), Equal(v, 'f')), Equal(w, 't'));
      const __m128i go = _mm_and_si128(Equal(v, 'g'), Equal(w, 'o'));
      const __m128i m0 = _mm_and_si128(Equal(v, 'M'), Equal(w, '0'));
      return _mm_or_si128(_mm_or_si128(ht, go), m0);
    });
  }
  uint32_t NameStarts32(const unsigned char* p) const {
    return Bits32(p, [](const unsigned char* q) { return Equal(Load(q), 'M'); });
  }
  uint32_t HtmlStarts32(const unsigned char* p) const {
    return Bits32(p, [](const unsigned char* q) {
      return _mm_and_si128(_mm_and_si128(Equal(Load(q), 'h'), Equal(Load(q + 1), 't')),
                           _mm_and_si128(Equal(Load(q + 2), 'm'), Equal(Load(q + 3), 'l')));
    });
  }
};
using Sse2 = Joined<Sse2Half>;
#endif

}  // namespace cacheindex::masks
