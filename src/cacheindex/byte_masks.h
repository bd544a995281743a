// Bit masks over 64 bytes at a time for the record search: bit i tells
// whether byte i has a value, lies in a range or begins a pair of bytes. Two
// forms here with the same results: SSE2 vector loads (every x86-64 processor
// has them) and plain byte loops for other processors; the AVX2 and AVX-512
// forms live in their own source files, compiled for those processors. Every
// call reads all 64 bytes from the pointer, the pair masks 65.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cacheindex::masks {

inline bool DigitOrCapital(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

struct Portable {
  static uint64_t Equal64(const unsigned char* p, unsigned char b) {
    uint64_t m = 0;
    for (int i = 0; i < 64; ++i) m |= static_cast<uint64_t>(p[i] == b) << i;
    return m;
  }
  // Bytes with a value from lo to hi.
  static uint64_t InRange64(const unsigned char* p, unsigned char lo, unsigned char hi) {
    uint64_t m = 0;
    for (int i = 0; i < 64; ++i) m |= static_cast<uint64_t>(p[i] >= lo && p[i] <= hi) << i;
    return m;
  }
  // Bytes that begin one of the pairs "ht", "go", "ft" and "M0" with the
  // byte after them.
  static uint64_t AddressPairs64(const unsigned char* p) {
    uint64_t m = 0;
    for (int i = 0; i < 64; ++i) {
      const unsigned char a = p[i], b = p[i + 1];
      const bool pair =
          ((a == 'h' || a == 'f') && b == 't') || (a == 'g' && b == 'o') || (a == 'M' && b == '0');
      m |= static_cast<uint64_t>(pair) << i;
    }
    return m;
  }
  // Bytes "M" followed by a digit or a capital: where a name begins.
  static uint64_t NamePairs64(const unsigned char* p) {
    uint64_t m = 0;
    for (int i = 0; i < 64; ++i) {
      m |= static_cast<uint64_t>(p[i] == 'M' && DigitOrCapital(p[i + 1])) << i;
    }
    return m;
  }
};

// The 64-byte masks from two masks of 32 bytes, for the forms whose vectors
// are narrower.
template <class Half>
struct Joined {
  static uint64_t Join(uint32_t low, uint32_t high) {
    return low | (static_cast<uint64_t>(high) << 32);
  }
  static uint64_t Equal64(const unsigned char* p, unsigned char b) {
    return Join(Half::Equal32(p, b), Half::Equal32(p + 32, b));
  }
  static uint64_t InRange64(const unsigned char* p, unsigned char lo, unsigned char hi) {
    return Join(Half::InRange32(p, lo, hi), Half::InRange32(p + 32, lo, hi));
  }
  static uint64_t AddressPairs64(const unsigned char* p) {
    return Join(Half::AddressPairs32(p), Half::AddressPairs32(p + 32));
  }
  static uint64_t NamePairs64(const unsigned char* p) {
    return Join(Half::NamePairs32(p), Half::NamePairs32(p + 32));
  }
};

#if defined(__SSE2__)
struct Sse2Half {
  static __m128i Load(const unsigned char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  }
  static __m128i Bytes(unsigned char b) { return _mm_set1_epi8(static_cast<char>(b)); }
  // 0xFF for the bytes from lo to hi: b - lo, as an unsigned byte, does not
  // exceed hi - lo.
  static __m128i InRangeBytes(__m128i v, unsigned char lo, unsigned char hi) {
    const __m128i width = Bytes(static_cast<unsigned char>(hi - lo));
    return _mm_cmpeq_epi8(_mm_max_epu8(_mm_sub_epi8(v, Bytes(lo)), width), width);
  }
  static uint32_t Bits(__m128i low, __m128i high) {
    return static_cast<uint32_t>(_mm_movemask_epi8(low)) |
           (static_cast<uint32_t>(_mm_movemask_epi8(high)) << 16);
  }

  static uint32_t Equal32(const unsigned char* p, unsigned char b) {
    return Bits(_mm_cmpeq_epi8(Load(p), Bytes(b)), _mm_cmpeq_epi8(Load(p + 16), Bytes(b)));
  }
  static uint32_t InRange32(const unsigned char* p, unsigned char lo, unsigned char hi) {
    return Bits(InRangeBytes(Load(p), lo, hi), InRangeBytes(Load(p + 16), lo, hi));
  }
  static __m128i AddressPairBytes(__m128i v, __m128i w) {
    const __m128i t = _mm_cmpeq_epi8(w, Bytes('t'));
    const __m128i ht = _mm_and_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, Bytes('h')), _mm_cmpeq_epi8(v, Bytes('f'))), t);
    const __m128i go = _mm_and_si128(_mm_cmpeq_epi8(v, Bytes('g')), _mm_cmpeq_epi8(w, Bytes('o')));
    const __m128i m0 = _mm_and_si128(_mm_cmpeq_epi8(v, Bytes('M')), _mm_cmpeq_epi8(w, Bytes('0')));
    return _mm_or_si128(_mm_or_si128(ht, go), m0);
  }
  static uint32_t AddressPairs32(const unsigned char* p) {
    return Bits(AddressPairBytes(Load(p), Load(p + 1)),
                AddressPairBytes(Load(p + 16), Load(p + 17)));
  }
  static __m128i NamePairBytes(__m128i v, __m128i w) {
    const __m128i follows = _mm_or_si128(InRangeBytes(w, '0', '9'), InRangeBytes(w, 'A', 'Z'));
    return _mm_and_si128(_mm_cmpeq_epi8(v, Bytes('M')), follows);
  }
  static uint32_t NamePairs32(const unsigned char* p) {
    return Bits(NamePairBytes(Load(p), Load(p + 1)), NamePairBytes(Load(p + 16), Load(p + 17)));
  }
};
using Sse2 = Joined<Sse2Half>;
#endif

}  // namespace cacheindex::masks
