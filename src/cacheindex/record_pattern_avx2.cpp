// The record search with 32-byte AVX2 loads. This file alone is compiled for
// AVX2 processors; the search calls it only where the processor has AVX2.
#include <immintrin.h>

#include <cstdint>

#include "cacheindex/byte_masks.h"
#include "cacheindex/record_search.h"

namespace cacheindex {

namespace {

// The byte classes' bounds come with record_search.h.
struct Avx2Half {
  static __m256i Load(const unsigned char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  static __m256i Bytes(unsigned char b) { return _mm256_set1_epi8(static_cast<char>(b)); }
  // 0xFF for the bytes from lo to hi (as in the SSE2 form).
  static __m256i InRange(__m256i v, unsigned char lo, unsigned char hi) {
    const __m256i width = Bytes(static_cast<unsigned char>(hi - lo));
    return _mm256_cmpeq_epi8(_mm256_max_epu8(_mm256_sub_epi8(v, Bytes(lo)), width), width);
  }
  static __m256i Equal(__m256i v, unsigned char b) { return _mm256_cmpeq_epi8(v, Bytes(b)); }
  static uint32_t Bits(__m256i v) { return static_cast<uint32_t>(_mm256_movemask_epi8(v)); }

  uint32_t NameBytes32(const unsigned char* p) const {
    return Bits(InRange(Load(p), kNameLow, kNameHigh));
  }
  uint32_t FieldBytes32(const unsigned char* p) const {
    return Bits(InRange(Load(p), kFieldLow, kFieldHigh));
  }
  uint32_t TypeBytes32(const unsigned char* p) const {
    return Bits(InRange(Load(p), kTypeLow, kTypeHigh));
  }
  uint32_t AddressBytes32(const unsigned char* p) const {
    return Bits(InRange(Load(p), kAddressLow, kAddressHigh));
  }
  uint32_t AddressPairs32(const unsigned char* p) const {
    const __m256i v = Load(p), w = Load(p + 1);
    const __m256i hf = _mm256_or_si256(Equal(v, 'h'), Equal(v, 'f'));
    const __m256i go = _mm256_and_si256(Equal(v, 'g'), Equal(w, 'o'));
    const __m256i m0 = _mm256_and_si256(Equal(v, 'M'), Equal(w, '0'));
    return Bits(_mm256_or_si256(_mm256_or_si256(_mm256_and_si256(hf, Equal(w, 't')), go), m0));
  }
  uint32_t NameStarts32(const unsigned char* p) const { return Bits(Equal(Load(p), 'M')); }
  uint32_t HtmlStarts32(const unsigned char* p) const {
    const __m256i ht = _mm256_and_si256(Equal(Load(p), 'h'), Equal(Load(p + 1), 't'));
    const __m256i ml = _mm256_and_si256(Equal(Load(p + 2), 'm'), Equal(Load(p + 3), 'l'));
    return Bits(_mm256_and_si256(ht, ml));
  }
};

}  // namespace

namespace detail {

long ScanBytesAvx2(const unsigned char* s, long avail, bool& at_name, RecordBatch& out) {
  return ScanBytes<masks::Joined<Avx2Half>>(s, avail, at_name, out);
}

}  // namespace detail

}  // namespace cacheindex
