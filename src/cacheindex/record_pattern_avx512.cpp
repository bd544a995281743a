// The record search with 64-byte AVX-512 loads: each mask is one or two
// compares into a mask register, or table lookups of the bytes. This file
// alone is compiled for processors with AVX-512 (its byte and word
// instructions and its byte permutes); the search calls it only where the
// processor has them.
#include <immintrin.h>

#include <cstdint>
#include <initializer_list>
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
    return _kand_mask64(_mm512_cmpge_epi8_mask(v, name_low_), _mm512_cmple_epi8_mask(v, name_high_));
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
    return _kand_mask64(_mm512_cmpge_epu8_mask(v, name_low_), _mm512_cmple_epu8_mask(v, address_high_));
  }
  // A table lookup of each byte and of the byte after it: the first gives
  // "h" and "f" bit 0, "g" bit 1 and "M" bit 2, the second "t" bit 0, "o"
  // bit 1 and "0" bit 2; a pair begins where both share a bit. The lookups
  // read the low seven bits of a byte only, so the bytes from 128 on are
  // left out beforehand.
  uint64_t AddressPairs64(const unsigned char* p) const {
    const __m512i v = Load(p), w = Load(p + 1);
    const __m512i first = _mm512_maskz_permutex2var_epi8(_mm512_cmpge_epi8_mask(v, zero_bytes_),
                                                         pair_first_[0], v, pair_first_[1]);
    const __m512i second = _mm512_permutex2var_epi8(pair_second_[0], w, pair_second_[1]);
    return _mm512_mask_test_epi8_mask(_mm512_cmpge_epi8_mask(w, zero_bytes_), first, second);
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
  // A table of the 128 bytes below 128 in two registers: entry c has the
  // bits given for c, every other entry none.
  struct Table {
    __m512i half[2];
    const __m512i& operator[](int i) const { return half[i]; }
  };
  static Table Lookup(std::initializer_list<std::pair<unsigned char, int>> entries) {
    alignas(64) unsigned char table[128] = {};
    for (const auto& [c, bit] : entries) table[c] |= static_cast<unsigned char>(1 << bit);
    return {{_mm512_load_si512(table), _mm512_load_si512(table + 64)}};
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
  const __m512i zero_bytes_ = Bytes(0);
  const Table pair_first_ = Lookup({{'h', 0}, {'f', 0}, {'g', 1}, {'M', 2}});
  const Table pair_second_ = Lookup({{'t', 0}, {'o', 1}, {'0', 2}});
};

}  // namespace

namespace detail {

long ScanBytesAvx512(const unsigned char* s, long avail, bool& at_name, RecordBatch& out) {
  return ScanBytes<Avx512>(s, avail, at_name, out);
}

}  // namespace detail

}  // namespace cacheindex
