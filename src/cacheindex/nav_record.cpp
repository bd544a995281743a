#include "cacheindex/nav_record.h"

#include <optional>

namespace cacheindex {
namespace {

// Reads the little-endian fields of a record one after the other; the first
// read past the end marks the rest broken and names the field it failed on.
class Fields {
 public:
  explicit Fields(std::string_view bytes) : bytes_(bytes) {}

  std::optional<int32_t> Int(const char* what) {
    if (!ok_ || bytes_.size() - at_ < 4) return Broken<int32_t>(what);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + at_);
    at_ += 4;
    const uint32_t v = uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
    return static_cast<int32_t>(v);
  }
  std::optional<unsigned char> Byte(const char* what) {
    if (!ok_ || bytes_.size() - at_ < 1) return Broken<unsigned char>(what);
    return static_cast<unsigned char>(bytes_[at_++]);
  }
  // A length and that many bytes.
  std::optional<std::string_view> Counted(const char* what) {
    const std::optional<int32_t> n = Int(what);
    if (!n) return std::nullopt;
    if (*n < 0 || bytes_.size() - at_ < static_cast<std::size_t>(*n)) {
      return Broken<std::string_view>(what);
    }
    const std::string_view s = bytes_.substr(at_, static_cast<std::size_t>(*n));
    at_ += s.size();
    return s;
  }
  bool ok() const { return ok_; }
  std::size_t left() const { return bytes_.size() - at_; }
  const char* failed() const { return failed_; }

 private:
  template <class T>
  std::optional<T> Broken(const char* what) {
    if (ok_) failed_ = what;
    ok_ = false;
    return std::nullopt;
  }

  std::string_view bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
  const char* failed_ = "";
};

// A stored string: the bytes before its NUL (the whole field without one).
std::string CString(std::string_view field) {
  return std::string(field.substr(0, field.find('\0')));
}

int32_t LittleEndian32(std::string_view bytes, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  return static_cast<int32_t>(uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 |
                              p[0]);
}

bool KnownFormat(int32_t version) { return version >= 3 && version <= 5; }

bool IsCacheInfoKey(std::string_view key) { return key.starts_with("INT_"); }

// Both parts of a record start with their own size.
bool SizeFits(std::string_view bytes) {
  return bytes.size() >= 4 && LittleEndian32(bytes, 0) >= 0 &&
         static_cast<std::size_t>(LittleEndian32(bytes, 0)) == bytes.size();
}

// The key: its size, the URL with its NUL (counted), and a counted digest of
// the post data (empty for other requests).
std::string ReadKey(std::string_view key, NavDocument& doc) {
  if (!SizeFits(key)) return "the key's size field does not match the key";
  Fields f(key);
  f.Int("key size");
  const std::optional<std::string_view> url = f.Counted("address");
  if (!url) return "the address runs past the key";
  if (url->empty() || url->back() != '\0') return "the address has no ending NUL";
  const std::optional<std::string_view> digest = f.Counted("post digest");
  if (!digest) return "the post digest runs past the key";
  if (f.left() != 0) return "bytes after the post digest";
  doc.address = CString(*url);
  if (doc.address.size() + 1 != url->size()) return "a NUL inside the address";
  doc.fields.post = !digest->empty();
  return {};
}

// The data of a record of format 3, 4 or 5.
std::string ReadData(std::string_view data, NavDocument& doc) {
  NavRecordFields& out = doc.fields;
  out.format = LittleEndian32(data, 4);
  if (!SizeFits(data)) return "the record's size field does not match the record";
  Fields f(data);
  f.Int("record size");
  f.Int("format");
  const std::optional<int32_t> modified = f.Int("last modified");
  const std::optional<int32_t> accessed = f.Int("last accessed");
  const std::optional<int32_t> expires = f.Int("expires");
  const std::optional<int32_t> length = f.Int("content length");
  f.Byte("netsite flag");
  f.Int("lock date");
  const std::optional<std::string_view> name = f.Counted("cache file name");
  f.Int("file name length");
  f.Byte("relative path flag");
  const std::optional<int32_t> security = f.Int("security flag");
  if (out.format == 5) {
    f.Counted("security info");
  } else {
    f.Int("key size");
    f.Int("key secret size");
    f.Counted("cipher");
    f.Counted("certificate");
  }
  const std::optional<int32_t> method = f.Int("method");
  f.Counted("post headers");
  const std::optional<std::string_view> type = f.Counted("content type");
  const std::optional<std::string_view> encoding = f.Counted("content encoding");
  const std::optional<std::string_view> charset = f.Counted("charset");
  f.Byte("incomplete flag");
  f.Int("real content length");
  if (out.format == 5) f.Counted("page services address");
  if (!f.ok()) return std::string("the ") + f.failed() + " runs past the record";
  if (name->empty() || name->back() != '\0') return "the cache file name has no ending NUL";
  doc.name = CString(*name);
  if (doc.name.empty()) return "the cache file name is empty";
  doc.type = CString(*type);
  out.last_modified = *modified;
  out.last_accessed = *accessed;
  out.expires = *expires;
  out.content_length = *length;
  out.secure = *security != 0;
  out.method = *method;
  out.encoding = CString(*encoding);
  out.charset = CString(*charset);
  return {};
}

}  // namespace

NavPairKind NavPairFormat(std::string_view key, std::string_view data) {
  if (IsCacheInfoKey(key)) return NavPairKind::kCacheInfo;
  if (data.size() < 8 || !KnownFormat(LittleEndian32(data, 4))) return NavPairKind::kForeign;
  return NavPairKind::kDocument;
}

NavPairKind ReadNavPair(std::string_view key, std::string_view data, NavDocument& doc,
                        std::string* problem) {
  const NavPairKind kind = NavPairFormat(key, data);
  if (kind != NavPairKind::kDocument) return kind;
  NavDocument d;
  std::string fault = ReadKey(key, d);
  if (fault.empty()) {
    fault = ReadData(data, d);
  } else {
    d.address.clear();
    d.fields.format = LittleEndian32(data, 4);
  }
  if (!fault.empty()) {
    if (problem) *problem = std::move(fault);
    d.name.clear();
    d.type.clear();
    doc = std::move(d);
    return NavPairKind::kUnreadable;
  }
  doc = std::move(d);
  return NavPairKind::kDocument;
}

}  // namespace cacheindex
