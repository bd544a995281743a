// The record search with 32-byte AVX2 loads. This file alone is compiled for
// AVX2 processors; the search calls it only where the processor has AVX2.
#include <immintrin.h>

#include <cstdint>

#include "cacheindex/byte_masks.h"
#include "cacheindex/record_search.h"

namespace cacheindex {

namespace {

struct Avx2Half {
  static __m256i Load(const unsigned char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  static __m256i Bytes(unsigned char b) { return _mm256_set1_epi8(static_cast<char>(b)); }
  // 0xFF for the bytes from lo to hi (as in the SSE2 form).
  static __m256i InRangeBytes(__m256i v, unsigned char lo, unsigned char hi) {
    const __m256i width = Bytes(static_cast<unsigned char>(hi - lo));
    return _mm256_cmpeq_epi8(_mm256_max_epu8(_mm256_sub_epi8(v, Bytes(lo)), width), width);
  }
  static uint32_t Bits(__m256i v) { return static_cast<uint32_t>(_mm256_movemask_epi8(v)); }

  static uint32_t Equal32(const unsigned char* p, unsigned char b) {
    return Bits(_mm256_cmpeq_epi8(Load(p), Bytes(b)));
  }
  static uint32_t InRange32(const unsigned char* p, unsigned char lo, unsigned char hi) {
    return Bits(InRangeBytes(Load(p), lo, hi));
  }
  static uint32_t AddressPairs32(const unsigned char* p) {
    const __m256i v = Load(p);
    const __m256i w = Load(p + 1);
    const __m256i t = _mm256_cmpeq_epi8(w, Bytes('t'));
    const __m256i hf =
        _mm256_or_si256(_mm256_cmpeq_epi8(v, Bytes('h')), _mm256_cmpeq_epi8(v, Bytes('f')));
    const __m256i go =
        _mm256_and_si256(_mm256_cmpeq_epi8(v, Bytes('g')), _mm256_cmpeq_epi8(w, Bytes('o')));
    const __m256i m0 =
        _mm256_and_si256(_mm256_cmpeq_epi8(v, Bytes('M')), _mm256_cmpeq_epi8(w, Bytes('0')));
    return Bits(_mm256_or_si256(_mm256_or_si256(_mm256_and_si256(hf, t), go), m0));
  }
  static uint32_t NamePairs32(const unsigned char* p) {
    const __m256i w = Load(p + 1);
    const __m256i follows = _mm256_or_si256(InRangeBytes(w, '0', '9'), InRangeBytes(w, 'A', 'Z'));
    return Bits(_mm256_and_si256(_mm256_cmpeq_epi8(Load(p), Bytes('M')), follows));
  }
};

}  // namespace

namespace detail {

long ScanBytesAvx2(const unsigned char* s, long avail, bool& at_name, RecordBatch& out) {
  return ScanBytes<masks::Joined<Avx2Half>>(s, avail, at_name, out);
}

}  // namespace detail

}  // namespace cacheindex
