#include "cacheindex/record_pattern.h"

#include <cstring>
#include <memory>
#include <span>
#include <string_view>

#include "cacheindex/byte_masks.h"
#include "cacheindex/record_search.h"

namespace cacheindex {

namespace detail {
#if defined(SURFKEEP_AVX2_SEARCH)
// record_pattern_avx2.cpp: ScanBytes with 32-byte AVX2 loads.
long ScanBytesAvx2(const unsigned char* s, long avail, bool& at_name, RecordBatch& out);
#endif
#if defined(SURFKEEP_AVX512_SEARCH)
// record_pattern_avx512.cpp: ScanBytes with 64-byte AVX-512 loads.
long ScanBytesAvx512(const unsigned char* s, long avail, bool& at_name, RecordBatch& out);
#endif
}  // namespace detail

namespace {

using ScanFunction = long (*)(const unsigned char*, long, bool&, detail::RecordBatch&);

// A small text of at most N bytes.
template <int N>
struct Field {
  char text[N];
  int size = 0;
  void push(unsigned char c) { text[size++] = static_cast<char>(c); }
  std::string_view view() const { return {text, static_cast<size_t>(size)}; }
};

struct RecordFields {
  Field<kMaxName> name;
  Field<kMaxType> type;
  Field<kMaxAddress> address;
};

// The search byte by byte, as its steps read, from a restart or from a name
// whose byte after the "M" is the next byte. The fast search hands over to it
// near the end of the data, where a record's reach no longer fits.
void StepByStep(ByteReader& r, const RecordSink& sink, bool at_name) {
  RecordFields f;
  unsigned char c = 0;
  unsigned char p = ' ';
  if (at_name) {
    c = r.Next();
    goto read_name;
  }

restart:
  c = ' ';
  p = ' ';
  while (!(p == 'M' && DigitOrCapital(c)) && r.Remains()) {
    p = c;
    c = r.Next();
  }

read_name:
  if (!r.Remains()) goto read_type;
  {
    f.name.size = 0;
    f.name.push('M');
    int i = 1;
    while (c >= kNameLow && c <= kNameHigh && i < kMaxName && r.Remains()) {
      f.name.push(c);
      ++i;
      c = r.Next();
    }
    if (r.Remains() && i < kMinName) goto restart;
    // The binary fields and the byte after them, then the long form's fields.
    for (int j = 1; j <= kBinaryFields + 1; ++j) {
      c = r.Next();
      if (j <= kBinaryFields && FieldByte(c)) goto restart;
    }
    if (!FieldByte(c)) {
      for (int j = 0; j < kLongFormFields; ++j) c = r.Next();
    }
    if (!FieldByte(c)) goto restart;
  }

read_type:
  f.type.size = 0;
  {
    int k = 0;
    while (c >= kTypeLow && c <= kTypeHigh && k < kMaxType && r.Remains()) {
      f.type.push(c);
      c = r.Next();
      ++k;
    }
    if (f.type.view().find("html") != std::string_view::npos) f.type.text[0] = 't';
    if (r.Remains() && k < kMinType) goto restart;
  }

  {
    f.address.size = 0;
    c = ' ';
    p = ' ';
    int j = 0;
    while (!AddressStart(p, c) && j < kAddressSearch && !(p == 'M' && c == '0') && r.Remains()) {
      p = c;
      c = r.Next();
      ++j;
    }
    if (r.Remains() && p == 'M' && c == '0') goto read_name;
    if (!r.Remains()) goto next;

    f.address.push(p);
    int k = 0;
    while (c >= kAddressLow && c <= kAddressHigh && k < kMaxAddress - 1 && r.Remains()) {
      f.address.push(c);
      ++k;
      c = r.Next();
    }
    const RecordView found{f.name.view(), f.type.view(), f.address.view()};
    sink(std::span<const RecordView>(&found, 1));
  }

next:
  if (r.Remains()) goto restart;
}

// The views of a batch of records, handed to the sink in one call. The name
// with its "M" and the address lie in the bytes searched as they are; so does
// the type, unless it holds "html" and begins with another byte than "t":
// only then is it copied, to put the "t" in.
struct Handover {
  explicit Handover(const RecordSink& s) : sink(s) {}
  const RecordSink& sink;
  mutable RecordView views[detail::RecordBatch::kCapacity];
  mutable char html_types[detail::RecordBatch::kCapacity][kMaxType];
};

// The search's records: the byte before a name's first byte after the "M" is
// that "M", in the bytes searched (ByteReader keeps the byte last handed out in
// front of the unread ones). The fixed-size copies stay within a record's
// reach.
void EmitToSink(const void* context, const detail::RecordBytes* records, int count) {
  const Handover& h = *static_cast<const Handover*>(context);
  for (int i = 0; i < count; ++i) {
    const detail::RecordBytes& r = records[i];
    const char* type = reinterpret_cast<const char*>(r.type);
    if (r.html && type[0] != 't') {
      std::memcpy(h.html_types[i], type, kMaxType);
      h.html_types[i][0] = 't';
      type = h.html_types[i];
    }
    h.views[i] = {std::string_view(reinterpret_cast<const char*>(r.name) - 1,
                                   static_cast<size_t>(r.name_size) + 1),
                  std::string_view(type, r.type_size),
                  std::string_view(reinterpret_cast<const char*>(r.address), r.address_size)};
  }
  h.sink(std::span<const RecordView>(h.views, static_cast<size_t>(count)));
}

// Reads ahead and lets `scan` go through the bytes in memory while a whole
// search window or record reach is there; the last bytes of the file go
// byte by byte.
void Search(ByteReader& r, const RecordSink& sink, ScanFunction scan) {
  static_assert(detail::kSearchWindow <= ByteReader::kMaxAhead);
  const auto handover = std::make_unique<Handover>(sink);
  detail::RecordBatch out(&EmitToSink, handover.get());
  r.Next();  // the first byte, dropped by the first restart
  bool at_name = false;
  for (;;) {
    const long need = at_name ? detail::kRecordReach : detail::kSearchWindow;
    const long avail = r.Ahead(need);
    if (avail < need) return StepByStep(r, sink, at_name);
    r.Skip(scan(r.Unread(), avail, at_name, out));
  }
}

ScanFunction ScanFor(SearchForm form) {
  switch (form) {
#if defined(SURFKEEP_AVX512_SEARCH)
    case SearchForm::kAvx512:
      return detail::ScanBytesAvx512;
#endif
#if defined(SURFKEEP_AVX2_SEARCH)
    case SearchForm::kAvx2:
      return detail::ScanBytesAvx2;
#endif
#if defined(__SSE2__)
    case SearchForm::kSse2:
      return ScanBytes<masks::Sse2>;
#endif
    default:
      return ScanBytes<masks::Portable>;
  }
}

}  // namespace

bool CanSearchWith(SearchForm form) {
  switch (form) {
    case SearchForm::kPortable:
      return true;
    case SearchForm::kSse2:
#if defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case SearchForm::kAvx2:
#if defined(SURFKEEP_AVX2_SEARCH)
      return __builtin_cpu_supports("avx2");
#else
      return false;
#endif
    case SearchForm::kAvx512:
#if defined(SURFKEEP_AVX512_SEARCH)
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
             __builtin_cpu_supports("avx512vbmi");
#else
      return false;
#endif
  }
  return false;
}

void FindCacheRecords(ByteReader& reader, const RecordSink& sink) {
  SearchForm form = SearchForm::kPortable;
  for (SearchForm wider : {SearchForm::kSse2, SearchForm::kAvx2, SearchForm::kAvx512}) {
    if (CanSearchWith(wider)) form = wider;
  }
  Search(reader, sink, ScanFor(form));
}

void FindCacheRecords(SearchForm form, ByteReader& reader, const RecordSink& sink) {
  Search(reader, sink, ScanFor(CanSearchWith(form) ? form : SearchForm::kPortable));
}

}  // namespace cacheindex
