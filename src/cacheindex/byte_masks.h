// Bit masks over 32 bytes at a time for the record search: bit i tells
// whether byte i has a value or lies in a range. Two forms here with the same
// results: SSE2 vector loads (every x86-64 processor has them) and plain byte
// loops for other processors; byte_masks_avx2.h adds a third. Every call reads
// all 32 bytes from the pointer.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cacheindex::masks {

struct Portable {
  static uint32_t Equal32(const unsigned char* p, unsigned char b) {
    uint32_t m = 0;
    for (int i = 0; i < 32; ++i) m |= static_cast<uint32_t>(p[i] == b) << i;
    return m;
  }
  // Bytes with a value from lo to hi.
  static uint32_t InRange32(const unsigned char* p, unsigned char lo, unsigned char hi) {
    uint32_t m = 0;
    for (int i = 0; i < 32; ++i) m |= static_cast<uint32_t>(p[i] >= lo && p[i] <= hi) << i;
    return m;
  }
  // Bytes that begin one of the pairs "ht", "go", "ft" and "M0" with the
  // byte after them (reads 33 bytes).
  static uint32_t AddressPairs32(const unsigned char* p) {
    uint32_t m = 0;
    for (int i = 0; i < 32; ++i) {
      const unsigned char a = p[i], b = p[i + 1];
      const bool pair =
          ((a == 'h' || a == 'f') && b == 't') || (a == 'g' && b == 'o') || (a == 'M' && b == '0');
      m |= static_cast<uint32_t>(pair) << i;
    }
    return m;
  }
  static void Copy32(char* to, const unsigned char* from) { std::memcpy(to, from, 32); }
};

#if defined(__SSE2__)
struct Sse2 {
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
  static void Copy32(char* to, const unsigned char* from) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), Load(from));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16), Load(from + 16));
  }
};
#endif

// 64 bytes at a time from the 32-byte masks.
template <class M>
uint64_t InRange64(const unsigned char* p, unsigned char lo, unsigned char hi) {
  return M::InRange32(p, lo, hi) | (static_cast<uint64_t>(M::InRange32(p + 32, lo, hi)) << 32);
}
template <class M>
uint64_t Equal64(const unsigned char* p, unsigned char b) {
  return M::Equal32(p, b) | (static_cast<uint64_t>(M::Equal32(p + 32, b)) << 32);
}

}  // namespace cacheindex::masks
