// The record search with 64-byte AVX-512 loads: each mask is one compare into
// a mask register. This file alone is compiled for processors with AVX-512
// (its byte and word instructions); the search calls it only where the
// processor has them.
#include <immintrin.h>

#include <cstdint>

#include "cacheindex/record_search.h"

namespace cacheindex {

namespace {

struct Avx512 {
  static __m512i Load(const unsigned char* p) { return _mm512_loadu_si512(p); }
  static __m512i Bytes(unsigned char b) { return _mm512_set1_epi8(static_cast<char>(b)); }
  // The bytes from lo to hi: b - lo, as an unsigned byte, does not exceed
  // hi - lo.
  static __mmask64 InRange(__m512i v, unsigned char lo, unsigned char hi) {
    return _mm512_cmple_epu8_mask(_mm512_sub_epi8(v, Bytes(lo)),
                                  Bytes(static_cast<unsigned char>(hi - lo)));
  }
  static __mmask64 Equal(__m512i v, unsigned char b) { return _mm512_cmpeq_epi8_mask(v, Bytes(b)); }

  static uint64_t Equal64(const unsigned char* p, unsigned char b) { return Equal(Load(p), b); }
  static uint64_t InRange64(const unsigned char* p, unsigned char lo, unsigned char hi) {
    return InRange(Load(p), lo, hi);
  }
  static uint64_t AddressPairs64(const unsigned char* p) {
    const __m512i v = Load(p);
    const __m512i w = Load(p + 1);
    const __mmask64 ht = (Equal(v, 'h') | Equal(v, 'f')) & Equal(w, 't');
    const __mmask64 go = Equal(v, 'g') & Equal(w, 'o');
    const __mmask64 m0 = Equal(v, 'M') & Equal(w, '0');
    return ht | go | m0;
  }
  static uint64_t NamePairs64(const unsigned char* p) {
    const __m512i w = Load(p + 1);
    return Equal(Load(p), 'M') & (InRange(w, '0', '9') | InRange(w, 'A', 'Z'));
  }
};

}  // namespace

namespace detail {

long ScanBytesAvx512(const unsigned char* s, long avail, bool& at_name, RecordBatch& out) {
  return ScanBytes<Avx512>(s, avail, at_name, out);
}

}  // namespace detail

}  // namespace cacheindex
