// The record search with 64-byte AVX-512 loads: each mask is one or two
// compares into a mask register, or table lookups of the bytes. This file
// alone is compiled for processors with AVX-512 (its byte and word
// instructions and its byte permutes); the search calls it only where the
// processor has them.
#include <immintrin.h>

#include <cstdint>
#include <utility>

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
    return _kand_mask64(_mm512_cmpge_epi8_mask(v, name_low_),
                        _mm512_cmple_epi8_mask(v, name_high_));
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
    return _kand_mask64(_mm512_cmpge_epu8_mask(v, name_low_),
                        _mm512_cmple_epu8_mask(v, address_high_));
  }
  // A pair begins where the byte's own entry in pair_first_ (looked up by
  // its low six bits) is the byte itself, and the byte after it is the one
  // pair_second_ gives for it. Entries of no pair's first byte hold a byte
  // with other low bits, which no byte looked up there can equal.
  uint64_t AddressPairs64(const unsigned char* p) const {
    const __m512i v = Load(p), w = Load(p + 1);
    const __mmask64 first = _mm512_cmpeq_epi8_mask(Permute(v, pair_first_), v);
    return _mm512_mask_cmpeq_epi8_mask(first, Permute(v, pair_second_), w);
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
  // The entries of table by the low six bits of each byte of v (the form
  // with a mask of all bytes: the plain one leaves g++ 12 warning about its
  // undefined register).
  static __m512i Permute(__m512i v, __m512i table) {
    return _mm512_maskz_permutexvar_epi8(~__mmask64{0}, v, table);
  }
  // By the low six bits of a byte: the pair's first byte with those bits
  // (or a byte with other bits where there is none), or its second byte.
  static __m512i PairTable(bool second) {
    alignas(64) unsigned char table[64];
    for (int i = 0; i < 64; ++i) table[i] = static_cast<unsigned char>(i ^ 1);
    for (const auto& [first, after] :
         {std::pair<unsigned char, unsigned char>{'h', 't'}, {'f', 't'}, {'g', 'o'}, {'M', '0'}}) {
      table[first & 63] = second ? after : first;
    }
    return _mm512_load_si512(table);
  }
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
  const __m512i h_ = Bytes('h'), t_ = Bytes('t'), m_ = Bytes('M'), lower_m_ = Bytes('m');
  const __m512i l_ = Bytes('l');
  const __m512i pair_first_ = PairTable(false);
  const __m512i pair_second_ = PairTable(true);
};

}  // namespace

namespace detail {

long ScanBytesAvx512(const unsigned char* s, long avail, bool& at_name, RecordBatch& out) {
  return ScanBytes<Avx512>(s, avail, at_name, out);
}

}  // namespace detail

}  // namespace cacheindex
