/*
 * Turns a finished WarcWriter into a package: the index and page list are derived from its
 * entries, those two and the WARC are hashed into the description, and the description is hashed
 * in turn. The five resulting entries go into a libzip archive backed by a memory buffer, whose
 * bytes Close returns. Zip holds pointers to the data it is given until then, so the strings
 * passed to Add must outlive Close. Entry times come from the given creation date, not from the
 * clock.
 */
#include "archive/wacz_writer.h"

#include <zip.h>

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include "archive/digest.h"
#include "archive/surt.h"
#include "archive/warc_text.h"

namespace archive {
namespace {

struct PackageFile {
  std::string path;
  std::string name;
  // Not owned: points at the WARC's buffer or at a local of WaczPackage, both of which live until
  // the zip is closed.
  const std::string* bytes;
};

// The zip stamps entries with a DOS date in local time: the moment whose
// local time reads as the UTC date wanted, so that the bytes do not depend
// on the machine's time zone.
std::time_t LocalStampFor(int64_t utc) {
  const std::time_t t = static_cast<std::time_t>(utc);
  std::tm tm{};
  gmtime_r(&t, &tm);
  // gmtime_r leaves this at 0, which mktime would take as standard time and be an hour off in
  // summer; -1 makes it work out daylight saving itself. In a zone two hours ahead of UTC, a
  // wanted 12:00 gives the moment 10:00 UTC, which reads as 12:00 locally.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

class Zip {
 public:
  Zip() {
    zip_error_t error;
    zip_error_init(&error);
    source_ = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (source_ == nullptr) Fail("cannot make a buffer", &error);
    // The archive takes over one reference and drops it in zip_close. This second one keeps the
    // buffer alive so that Close can read it back; the destructor gives it up.
    zip_source_keep(source_);
    zip_ = zip_open_from_source(source_, ZIP_TRUNCATE, &error);
    if (zip_ == nullptr) Fail("cannot open the package", &error);
    zip_error_fini(&error);
  }
  ~Zip() {
    // Still set only when Close did not get through, for instance after Add threw; the archive is
    // then dropped unwritten.
    if (zip_ != nullptr) zip_discard(zip_);
    zip_source_free(source_);
  }

  void Add(const std::string& path, const std::string& bytes, std::time_t stamp) {
    // The final 0 leaves ownership with the caller: libzip makes no copy and reads the bytes only
    // in zip_close.
    zip_source_t* s = zip_source_buffer(zip_, bytes.data(), bytes.size(), 0);
    if (s == nullptr) Fail("cannot add " + path, zip_get_error(zip_));
    const zip_int64_t index = zip_file_add(zip_, path.c_str(), s, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // An accepted source belongs to the archive; after a refusal it is still ours to free.
      zip_source_free(s);
      Fail("cannot add " + path, zip_get_error(zip_));
    }
    const auto i = static_cast<zip_uint64_t>(index);
    // Stored without compression, as the WARC is already gzip. The upper 16 bits of the attributes
    // hold the Unix mode, here a regular file with rw-r--r--.
    if (zip_set_file_compression(zip_, i, ZIP_CM_STORE, 0) != 0 ||
        zip_file_set_mtime(zip_, i, stamp, 0) != 0 ||
        zip_file_set_external_attributes(zip_, i, 0, ZIP_OPSYS_UNIX, 0100644u << 16) != 0) {
      Fail("cannot set up " + path, zip_get_error(zip_));
    }
  }

  std::string Close() {
    if (zip_close(zip_) != 0) Fail("cannot write the package", zip_get_error(zip_));
    // zip_close has freed the handle, so the destructor must not discard it again.
    zip_ = nullptr;
    // Read straight into a string of the package's size (and one byte for
    // the read that finds the end).
    zip_stat_t st;
    zip_stat_init(&st);
    std::string out;
    if (zip_source_stat(source_, &st) == 0 && (st.valid & ZIP_STAT_SIZE) != 0) {
      out.reserve(static_cast<size_t>(st.size) + 1);
    }
    if (zip_source_open(source_) != 0) Fail("cannot read the package", zip_source_error(source_));
    while (true) {
      const size_t at = out.size();
      // With a known size of 1000 the first read can take everything; the spare byte then lets the
      // next read return 0 without growing the string. Without a size, the string grows by at
      // least 64 KiB a pass.
      out.resize(out.capacity() > at ? out.capacity() : at + 65536);
      const zip_int64_t n = zip_source_read(source_, out.data() + at, out.size() - at);
      if (n < 0) Fail("cannot read the package", zip_source_error(source_));
      out.resize(at + static_cast<size_t>(n));
      if (n == 0) break;
    }
    zip_source_close(source_);
    return out;
  }

 private:
  [[noreturn]] static void Fail(const std::string& what, zip_error_t* error) {
    throw std::runtime_error("zip: " + what + ": " + zip_error_strerror(error));
  }
  zip_source_t* source_ = nullptr;
  zip_t* zip_ = nullptr;
};

}  // namespace

std::string CdxjIndex(const std::vector<IndexEntry>& index, const std::string& filename) {
  std::vector<std::string> lines;
  lines.reserve(index.size());
  for (const IndexEntry& e : index) {
    std::string line = SurtKey(e.url) + " " + CdxTimestamp(e.date) +
                       " {\"url\":" + JsonString(e.url) + ",\"mime\":" + JsonString(e.mime) +
                       ",\"digest\":" + JsonString(e.digest) + ",\"length\":\"" +
                       std::to_string(e.length) + "\",\"offset\":\"" + std::to_string(e.offset) +
                       "\",\"filename\":" + JsonString(filename) + "}\n";
    lines.push_back(std::move(line));
  }
  // Each line starts with the key and then the timestamp, so captures of one address end up
  // together in date order.
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& line : lines) out += line;
  return out;
}

std::string PageList(const std::vector<IndexEntry>& index) {
  std::string out = "{\"format\":\"json-pages-1.0\",\"id\":\"pages\",\"title\":\"All Pages\"}\n";
  Sha1Hasher sha1;
  for (const IndexEntry& e : index) {
    if (!e.page) continue;
    const std::string ts = IsoDate(e.date);
    // Hashing only date and address gives a page the same id in every build.
    std::string id = Base32(sha1.Sha1(ts + " " + e.url).data(), 10);
    std::transform(id.begin(), id.end(), id.begin(), [](char c) {
      return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    out +=
        "{\"id\":" + JsonString(id) + ",\"url\":" + JsonString(e.url) + ",\"ts\":" + JsonString(ts);
    if (!e.title.empty()) out += ",\"title\":" + JsonString(e.title);
    out += "}\n";
  }
  return out;
}

std::string WaczPackage(const WarcWriter& warc, const PackageInfo& info) {
  const std::string cdx = CdxjIndex(warc.index(), kWarcName);
  const std::string pages = PageList(warc.index());
  const std::vector<PackageFile> files = {
      {"archive/data.warc.gz", kWarcName, &warc.bytes()},
      {"indexes/index.cdx", "index.cdx", &cdx},
      {"pages/pages.jsonl", "pages.jsonl", &pages},
  };
  const std::string created = IsoDate(info.created);
  std::string package = "{\n  \"profile\": \"data-package\",\n  \"resources\": [";
  for (size_t i = 0; i < files.size(); ++i) {
    package += i == 0 ? "\n" : ",\n";
    package += "    {\n      \"name\": " + JsonString(files[i].name) +
               ",\n      \"path\": " + JsonString(files[i].path) +
               ",\n      \"hash\": " + JsonString(Sha256Digest(*files[i].bytes)) +
               ",\n      \"bytes\": " + std::to_string(files[i].bytes->size()) + "\n    }";
  }
  package +=
      "\n  ],\n  \"wacz_version\": \"1.1.1\",\n  \"software\": " + JsonString(info.software) +
      ",\n  \"created\": " + JsonString(created) + ",\n  \"title\": " + JsonString(info.title) +
      "\n}\n";
  // Hashes the exact bytes stored as datapackage.json, so the description must not change after
  // this point.
  const std::string digest =
      "{\n  \"path\": \"datapackage.json\",\n  \"hash\": " + JsonString(Sha256Digest(package)) +
      "\n}\n";

  const std::time_t stamp = LocalStampFor(info.created);
  Zip zip;
  for (const PackageFile& f : files) zip.Add(f.path, *f.bytes, stamp);
  zip.Add("datapackage.json", package, stamp);
  zip.Add("datapackage-digest.json", digest, stamp);
  return zip.Close();
}

}  // namespace archive
