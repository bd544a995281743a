// The byte layout of one cache record (data, then key) and of the internal
// records, as Navigator 3 for Win32 and Communicator 4 store them in FAT.DB.
#include <stdexcept>

#include "byte_writer.h"
#include "fat_layout.h"
#include "navfixture.h"

namespace navfixture {
namespace {

using detail::PutByte;
using detail::PutCountedString;
using detail::PutInt32;

// Security fields of an SSL record: key size 128, key-secret size 40.
constexpr int32_t kSslKeySize = 128;
constexpr int32_t kSslKeySecretSize = 40;
constexpr std::string_view kSslCipher = "RC4-128";
constexpr std::string_view kDefaultPostHeaders =
    "Content-type: application/x-www-form-urlencoded\r\nContent-length: 27\r\n\r\n";

// A fixed stand-in for the MD5 of the post data: 16 bytes derived from the
// URL, so that two POST keys of different URLs differ.
std::string PostDigest(std::string_view url) {
  std::string digest(16, '\0');
  uint32_t h = 2166136261u;
  for (int i = 0; i < 16; ++i) {
    for (char c : url) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    h = (h ^ static_cast<uint32_t>(i)) * 16777619u;
    digest[i] = static_cast<char>(h >> 24);
  }
  return digest;
}

std::string Certificate(std::string_view url) {
  // Not a real certificate: a DER-like SEQUENCE header and bytes of the URL.
  std::string cert = "\x30\x82\x01\x00";
  for (int i = 0; i < 60; ++i)
    cert.push_back(static_cast<char>(url.empty() ? i : url[i % url.size()] ^ (i * 37)));
  return cert;
}

// The security blob of a format 5 SSL record: a status word, the key sizes
// and the cipher's name, then certificate bytes.
std::string SecurityInfo(std::string_view url) {
  std::string info;
  PutInt32(info, 1);
  PutInt32(info, kSslKeySize);
  PutInt32(info, kSslKeySecretSize);
  info.append(kSslCipher);
  info.append(Certificate(url));
  return info;
}

}  // namespace

int32_t UtcTime(int year, int month, int day, int hour, int minute, int second) {
  // Days from 1970-01-01 by the civil-from-days inverse (proleptic Gregorian).
  const int y = year - (month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int mp = (month + 9) % 12;
  const int doy = (153 * mp + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int64_t days = static_cast<int64_t>(era) * 146097 + doe - 719468;
  return static_cast<int32_t>(days * 86400 + hour * 3600 + minute * 60 + second);
}

std::string EncodeData(const CacheRecord& r) {
  if (r.method < 0 || r.method > 2) throw std::invalid_argument("method must be 0, 1 or 2");
  if (r.format < 3 || r.format > 5) throw std::invalid_argument("format must be 3, 4 or 5");
  std::string d;
  PutInt32(d, 0);  // record size, filled in at the end
  PutInt32(d, r.format);
  PutInt32(d, r.last_modified);
  PutInt32(d, r.last_accessed);
  PutInt32(d, r.expires);
  PutInt32(d, r.content_length);
  PutByte(d, r.netsite ? 1 : 0);
  PutInt32(d, r.lock_date);
  // The name is stored with its NUL even when empty.
  PutInt32(d, static_cast<int32_t>(r.cache_name.size() + 1));
  d.append(r.cache_name);
  d.push_back('\0');
  PutInt32(d, 0);
  PutByte(d, 1);  // the name is relative to the cache folder
  PutInt32(d, r.ssl ? 1 : 0);
  if (r.format == 5) {
    const std::string info = r.ssl ? SecurityInfo(r.url) : std::string();
    PutInt32(d, static_cast<int32_t>(info.size()));
    d.append(info);
  } else if (r.ssl) {
    PutInt32(d, kSslKeySize);
    PutInt32(d, kSslKeySecretSize);
    PutCountedString(d, kSslCipher);
    const std::string cert = Certificate(r.url);
    PutInt32(d, static_cast<int32_t>(cert.size()));
    d.append(cert);
  } else {
    PutInt32(d, 0);  // key size
    PutInt32(d, 0);  // key-secret size
    PutInt32(d, 0);  // cipher
    PutInt32(d, 0);  // certificate
  }
  PutInt32(d, r.method);
  if (r.method == kPost)
    PutCountedString(d, r.post_headers.empty() ? kDefaultPostHeaders : r.post_headers);
  else
    PutInt32(d, 0);
  PutInt32(d, static_cast<int32_t>(r.content_type.size() + 1));
  d.append(r.content_type);
  d.push_back('\0');
  PutCountedString(d, r.content_encoding);
  PutCountedString(d, r.charset);
  PutByte(d, r.incomplete ? 1 : 0);
  PutInt32(d, r.real_content_length.value_or(r.content_length));
  if (r.format == 5) PutCountedString(d, r.page_services_url);
  d.append(r.url.size() + 19, '\0');

  std::string size;
  PutInt32(size, static_cast<int32_t>(d.size()));
  d.replace(0, 4, size);
  return d;
}

std::string EncodeKey(const CacheRecord& r) {
  const bool post = r.method == kPost;
  std::string k;
  PutInt32(k, static_cast<int32_t>(r.url.size() + 13 + (post ? 16 : 0)));
  PutInt32(k, static_cast<int32_t>(r.url.size() + 1));
  k.append(r.url);
  k.push_back('\0');
  if (post) {
    PutInt32(k, 16);
    k.append(PostDigest(r.url));
  } else {
    PutInt32(k, 0);
  }
  return k;
}

std::string EncodeRecord(const CacheRecord& record) {
  return EncodeData(record) + EncodeKey(record);
}

namespace detail {

Pair RecordPair(const CacheRecord& record) {
  Pair pair{EncodeData(record), 0};
  pair.data_size = pair.bytes.size();
  pair.bytes += EncodeKey(record);
  return pair;
}

std::vector<Pair> InternalPairs(int32_t disk_cache_size, int32_t disk_cache_number) {
  // The key is the name, without a NUL.
  std::vector<Pair> pairs(3);
  PutInt32(pairs[0].bytes, disk_cache_size);
  pairs[0].data_size = 4;
  pairs[0].bytes.append("INT_DiskCacheSize");
  PutInt32(pairs[1].bytes, disk_cache_number);
  pairs[1].data_size = 4;
  pairs[1].bytes.append("INT_DiskCacheNumber");
  pairs[2].bytes.append("Netscape Internal Disk Cache");
  pairs[2].bytes.push_back('\0');
  pairs[2].data_size = pairs[2].bytes.size();
  pairs[2].bytes.append("INT_ExternalCacheNameString");
  return pairs;
}

}  // namespace detail

std::string EncodeInternalRecords(int32_t disk_cache_size, int32_t disk_cache_number) {
  std::string out;
  for (const auto& pair : detail::InternalPairs(disk_cache_size, disk_cache_number))
    out += pair.bytes;
  return out;
}

}  // namespace navfixture
