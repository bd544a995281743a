// The record search with 64-byte AVX-512 loads: each mask is one or two
// compares into a mask register. This file alone is compiled for processors
// with AVX-512 (its byte and word instructions); the search calls it only
// where the processor has them.
#include <immintrin.h>

#include <cstdint>

#include "cacheindex/byte_masks.h"
#include "cacheindex/record_search.h"

namespace cacheindex {

namespace {

// The compares take their bytes from registers filled once per round of the
// search, not from a broadcast before each compare. The classes whose upper
// end is DEL are the signed bytes from their lower end on.
class Avx512 {
 public:
  uint64_t NameBytes64(const unsigned char* p) const {
    const __m512i v = Load(p);
    return _mm512_mask_cmple_epi8_mask(_mm512_cmpge_epi8_mask(v, name_low_), v, name_high_);
  }
  uint64_t FieldBytes64(const unsigned char* p) const {
    static_assert(masks::kFieldHigh == 127);
    return _mm512_cmpge_epi8_mask(Load(p), field_low_);
  }
  uint64_t TypeBytes64(const unsigned char* p) const {
    static_assert(masks::kTypeHigh == 127 && masks::kTypeLow == masks::kNameLow);
    return _mm512_cmpge_epi8_mask(Load(p), name_low_);
  }
  uint64_t AddressBytes64(const unsigned char* p) const {
    static_assert(masks::kAddressLow == masks::kNameLow);
    const __m512i v = Load(p);
    return _mm512_mask_cmple_epu8_mask(_mm512_cmpge_epu8_mask(v, name_low_), v, address_high_);
  }
  uint64_t AddressPairs64(const unsigned char* p) const {
    const __m512i v = Load(p), w = Load(p + 1);
    const __mmask64 t = _mm512_cmpeq_epi8_mask(w, t_);
    const __mmask64 ht = _mm512_mask_cmpeq_epi8_mask(t, v, h_);
    const __mmask64 ft = _mm512_mask_cmpeq_epi8_mask(t, v, f_);
    const __mmask64 go = _mm512_mask_cmpeq_epi8_mask(_mm512_cmpeq_epi8_mask(w, o_), v, g_);
    const __mmask64 m0 = _mm512_mask_cmpeq_epi8_mask(_mm512_cmpeq_epi8_mask(w, zero_), v, m_);
    return ht | ft | go | m0;
  }
  uint64_t NameStarts64(const unsigned char* p) const {
    return _mm512_cmpeq_epi8_mask(Load(p), m_);
  }
  uint64_t HtmlStarts64(const unsigned char* p) const {
    __mmask64 m = _mm512_cmpeq_epi8_mask(Load(p), h_);
    m = _mm512_mask_cmpeq_epi8_mask(m, Load(p + 1), t_);
    m = _mm512_mask_cmpeq_epi8_mask(m, Load(p + 2), lower_m_);
    return _mm512_mask_cmpeq_epi8_mask(m, Load(p + 3), l_);
  }

 private:
  static __m512i Load(const unsigned char* p) { return _mm512_loadu_si512(p); }
  // Every byte b, in a register the compiler keeps instead of making anew.
  static __m512i Bytes(unsigned char b) {
    __m512i v = _mm512_set1_epi8(static_cast<char>(b));
    __asm__("" : "+v"(v));
    return v;
  }

  const __m512i name_low_ = Bytes(masks::kNameLow);
  const __m512i name_high_ = Bytes(masks::kNameHigh);
  const __m512i field_low_ = Bytes(masks::kFieldLow);
  const __m512i address_high_ = Bytes(masks::kAddressHigh);
  const __m512i h_ = Bytes('h'), f_ = Bytes('f'), g_ = Bytes('g'), t_ = Bytes('t'), o_ = Bytes('o');
  const __m512i m_ = Bytes('M'), zero_ = Bytes('0'), lower_m_ = Bytes('m'), l_ = Bytes('l');
};

}  // namespace

namespace detail {

long ScanBytesAvx512(const unsigned char* s, long avail, bool& at_name, RecordBatch& out) {
  return ScanBytes<Avx512>(s, avail, at_name, out);
}

}  // namespace detail

}  // namespace cacheindex
