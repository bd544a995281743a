#include "cacheindex/nav_record.h"

#include <cstdint>
#include <optional>

namespace cacheindex {
namespace {

constexpr int32_t kFormatVersion = 3;

// Reads the little-endian fields of a record one after the other; any read
// past the end makes the whole record unreadable.
class Fields {
 public:
  explicit Fields(std::string_view bytes) : bytes_(bytes) {}

  std::optional<int32_t> Int() {
    if (!ok_ || bytes_.size() - at_ < 4) return Broken<int32_t>();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + at_);
    at_ += 4;
    const uint32_t v = uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
    return static_cast<int32_t>(v);
  }
  void Skip(std::size_t n) {
    if (!ok_ || bytes_.size() - at_ < n) {
      ok_ = false;
      return;
    }
    at_ += n;
  }
  // A length and that many bytes.
  std::optional<std::string_view> Counted() {
    const std::optional<int32_t> n = Int();
    if (!n || *n < 0 || bytes_.size() - at_ < static_cast<std::size_t>(*n)) {
      return Broken<std::string_view>();
    }
    const std::string_view s = bytes_.substr(at_, static_cast<std::size_t>(*n));
    at_ += s.size();
    return s;
  }
  bool ok() const { return ok_; }
  std::size_t left() const { return bytes_.size() - at_; }

 private:
  template <class T>
  std::optional<T> Broken() {
    ok_ = false;
    return std::nullopt;
  }

  std::string_view bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// A stored string: the bytes before its NUL (the whole field without one).
std::string CString(std::string_view field) {
  return std::string(field.substr(0, field.find('\0')));
}

// Both parts of a record start with their own size.
bool SizeFits(std::string_view bytes) {
  const std::optional<int32_t> n = Fields(bytes).Int();
  return n && *n >= 0 && static_cast<std::size_t>(*n) == bytes.size();
}

// The key: its size, the URL with its NUL (counted), and a counted
// digest of the post data (empty for other requests).
bool ReadKey(std::string_view key, std::string& address) {
  if (!SizeFits(key)) return false;
  Fields f(key);
  f.Int();
  const std::optional<std::string_view> url = f.Counted();
  if (!url || url->empty() || url->back() != '\0') return false;
  if (!f.Counted() || f.left() != 0) return false;
  address = CString(*url);
  return address.size() + 1 == url->size();
}

bool ReadData(std::string_view data, NavDocument& doc) {
  if (!SizeFits(data)) return false;
  Fields f(data);
  f.Int();  // record size
  if (f.Int() != kFormatVersion) return false;
  f.Skip(4 * 4);  // last modified, last accessed, expires, content length
  f.Skip(1);      // netsite flag
  f.Skip(4);      // lock date
  const std::optional<std::string_view> name = f.Counted();
  f.Skip(4);      // 0
  f.Skip(1);      // the name is relative to the cache folder
  f.Skip(3 * 4);  // security flag, key size, key-secret size
  f.Counted();    // cipher
  f.Counted();    // certificate
  f.Skip(4);      // method
  f.Counted();    // post headers
  const std::optional<std::string_view> type = f.Counted();
  f.Counted();    // content encoding
  f.Counted();    // charset
  f.Skip(1 + 4);  // incomplete flag, real content length
  if (!f.ok() || name->empty() || name->back() != '\0') return false;
  doc.name = CString(*name);
  doc.type = CString(*type);
  return true;
}

bool IsCacheInfoKey(std::string_view key) {
  return key == "INT_DiskCacheSize" || key == "INT_DiskCacheNumber" ||
         key == "INT_ExternalCacheNameString";
}

}  // namespace

NavPairKind ReadNavPair(std::string_view key, std::string_view data, NavDocument& doc) {
  if (IsCacheInfoKey(key)) return NavPairKind::kCacheInfo;
  NavDocument d;
  if (!ReadKey(key, d.address) || !ReadData(data, d)) return NavPairKind::kUnreadable;
  doc = std::move(d);
  return NavPairKind::kDocument;
}

}  // namespace cacheindex
