/*
 * Turns each cache record and its outcome into one CSV row with CRLF endings, and sends that row
 * to every output still in good order. Outputs are added first, each receiving the header at once;
 * then Add runs once per record, and Finish commits or discards. Add picks the status and reason,
 * updates the counts, hashes the cache file where one may exist and builds the row. An output
 * keeps its first error and takes no more text, so one that fails neither stops the others nor
 * loses its error before Finish names it.
 */
#include "cacheindex/records_report.h"

#include <openssl/evp.h>

#include <ctime>

#include "cacheindex/index_listing.h"
#include "win/files/atomic_file.h"
#include "win/files/binary_file.h"
#include "win/files/named_output.h"
#include "win/paths/env.h"

namespace cacheindex {

namespace {

// The order and number of these 17 columns must match what Add writes, blank columns included.
constexpr std::string_view kHeader =
    "address,type,cache_file,format,method,secure,last_modified,last_accessed,expires,"
    "content_length,file_size,sha256,charset,encoding,reader,status,reason\r\n";
// Files are read in blocks of this size, so memory use does not grow with the file.
constexpr long kHashBlock = 65536;

std::string MethodName(int32_t method) {
  switch (method) {
    case 0:
      return "GET";
    case 1:
      return "POST";
    case 2:
      return "HEAD";
    default:
      return std::to_string(method);
  }
}

// The scheme of an address, before its "://".
std::string_view Scheme(std::string_view address) { return address.substr(0, address.find("://")); }

}  // namespace

// Gives the field as UTF-8, taking each input byte as one Latin-1 character: 0xE9 becomes C3 A9.
// Commas, quotes, CR and LF cause the whole field to be quoted, with inner quotes doubled, so a"b
// becomes "a""b".
std::string CsvField(std::string_view bytes) {
  bool quote = false;
  std::string out;
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == ',' || c == '"' || c == '\r' || c == '\n') quote = true;
    if (c == '"') out.push_back('"');
    if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) {
      // Control bytes other than tab, CR and LF are shown as Unicode control pictures, three UTF-8
      // bytes each: 0x01 becomes U+2401 (E2 90 81). DEL lies outside that run and maps to U+2421.
      const unsigned picture = 0x2400 + (c == 0x7F ? 0x21 : c);
      out.push_back(static_cast<char>(0xE0 | (picture >> 12)));
      out.push_back(static_cast<char>(0x80 | ((picture >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (picture & 0x3F)));
    } else if (c < 0x80) {
      out.push_back(ch);
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return quote ? "\"" + out + "\"" : out;
}

// Zero means no time and gives an empty column, as does a value gmtime_r cannot convert; 86400
// gives 1970-01-02T00:00:00Z.
std::string IsoUtc(int64_t seconds) {
  if (seconds == 0) return {};
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  if (gmtime_r(&t, &tm) == nullptr) return {};
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

// The program's own report goes through an AtomicFile; a report the user
// named through a NamedOutput, which writes into a device or FIFO as it is and
// never replaces what is not a regular file.
struct RecordsReport::Output {
  win::AtomicFile file;
  win::NamedOutput named;
  bool is_named = false;
  std::string shown;  // the name the problem text gives
  // Once nonzero it stays, and Write passes this output over.
  int error = 0;      // the first DOS error met
  int Write(std::string_view text) { return is_named ? named.Write(text) : file.Write(text); }
  int Commit() { return is_named ? named.Commit() : file.Commit(); }
  void Discard() { is_named ? named.Discard() : file.Discard(); }
};

RecordsReport::RecordsReport(const win::Env& env, std::string cache_dir, bool save_run)
    : env_(env), cache_dir_(std::move(cache_dir)), save_run_(save_run) {}

// Defined here, where Output is a complete type, because destroying the owned outputs needs its
// definition.
RecordsReport::~RecordsReport() = default;

void RecordsReport::AddOwnOutput(const std::string& dos_path) {
  auto out = std::make_unique<Output>();
  out->shown = dos_path;
  out->error = out->file.Create(env_, dos_path);
  if (out->error == 0) out->error = out->file.Write(kHeader);
  // Kept even when creation failed, so that Finish can report it.
  outputs_.push_back(std::move(out));
}

void RecordsReport::AddNamedOutput(const std::filesystem::path& host_path) {
  auto out = std::make_unique<Output>();
  out->is_named = true;
  out->shown = host_path.string();
  std::error_code ec;
  // When no absolute path can be formed, Open is not tried and the output is entered as failed.
  const std::filesystem::path target = std::filesystem::absolute(host_path, ec);
  out->error = ec ? 3 : out->named.Open(target);
  if (out->error != 0 && !out->named.Problem().empty()) out->shown = out->named.Problem();
  if (out->error == 0) out->error = out->Write(kHeader);
  outputs_.push_back(std::move(out));
}

void RecordsReport::Write(std::string_view text) {
  for (auto& out : outputs_) {
    if (out->error == 0) out->error = out->Write(text);
  }
}

// Returns true only when the file was read to its end and hashed; size may hold a partial count
// after a failure, so callers must use it only on true. An empty file succeeds with size 0 and the
// digest of no bytes.
bool RecordsReport::HashFile(std::string_view name, int64_t& size, std::string& sha256) {
  win::BinaryFile file;
  if (file.OpenRead(env_, cache_dir_ + std::string(name)) != 0) return false;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  bool ok = ctx != nullptr && EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) == 1;
  block_.resize(kHashBlock);
  size = 0;
  // A read of 0 ends the file, a negative one is an error; ok also stops the loop when the digest
  // could not be set up or updated.
  for (long n; ok && (n = file.Read(block_.data(), kHashBlock)) != 0;) {
    if (n < 0) {
      ok = false;
      break;
    }
    size += n;
    ok = EVP_DigestUpdate(ctx, block_.data(), static_cast<std::size_t>(n)) == 1;
  }
  file.Close();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  ok = ok && EVP_DigestFinal_ex(ctx, digest, &length) == 1;
  EVP_MD_CTX_free(ctx);
  if (!ok) return false;
  static constexpr char kHex[] = "0123456789abcdef";
  sha256.clear();
  for (unsigned int i = 0; i < length; ++i) {
    sha256.push_back(kHex[digest[i] >> 4]);
    sha256.push_back(kHex[digest[i] & 15]);
  }
  return true;
}

void RecordsReport::Add(const ReportedRecord& r, RecordOutcome outcome) {
  // Row numbers start at 1 and do not count the header line.
  const long row = ++counts_.read;
  std::string status, reason;
  switch (outcome) {
    case RecordOutcome::kListed:
      status = "listed";
      // Only these records are entered for later duplicates to refer to; the other two listed
      // outcomes are not, so their duplicates get the general reason.
      table_rows_.emplace(std::string(r.name), TableRow{row, r.address.size()});
      break;
    case RecordOutcome::kListedLong:
      status = "listed";
      reason = save_run_ ? "address over 150 characters, counted but not saved"
                         : "address over 150 characters, written straight into the page";
      break;
    case RecordOutcome::kListedFull:
      status = "listed";
      reason = save_run_ ? "the table is full (3000 entries), counted but not saved"
                         : "the table is full (3000 entries), written straight into the page";
      break;
    case RecordOutcome::kNoScheme:
      status = "filtered";
      reason = "address without ://";
      break;
    case RecordOutcome::kProtocol: {
      status = "filtered";
      const char letter = ProtocolLetter(r.address);
      reason = "protocol " + std::string(Scheme(r.address)) +
               (letter ? std::string(" without letter ") + letter : " is not listed");
      break;
    }
    case RecordOutcome::kType:
      status = "filtered";
      reason = "type " + std::string(r.type) + " without letter p";
      break;
    case RecordOutcome::kForbiddenName:
      status = "no-file";
      reason = "the cache file name holds a character no file name may hold";
      break;
    case RecordOutcome::kNoFile:
      status = "no-file";
      reason = "the cache file is missing";
      break;
    case RecordOutcome::kDuplicate: {
      status = "duplicate";
      auto first = table_rows_.find(std::string(r.name));
      if (first == table_rows_.end()) {
        reason = "same cache file as an earlier row";
        break;
      }
      reason = "same cache file as row " + std::to_string(first->second.row);
      // The stored length follows the longest address so far, while the row number stays that of
      // the first. With lengths 40, 60 and 50 for one file, the second row says it replaces the
      // address and the third does not.
      if (r.address.size() > first->second.address_size) {
        reason += ", whose address this longer one replaces";
        first->second.address_size = r.address.size();
      }
      break;
    }
    case RecordOutcome::kUnreadable:
      status = "unreadable";
      reason = std::string(r.problem);
      break;
  }
  // Each record adds to exactly one of these counts, so together they equal the number read.
  if (status == "listed") {
    ++counts_.listed;
  } else if (status == "filtered") {
    ++counts_.filtered;
  } else if (status == "no-file") {
    ++counts_.no_file;
  } else if (status == "duplicate") {
    ++counts_.duplicates;
  } else {
    ++counts_.unreadable;
  }

  int64_t size = 0;
  std::string sha256;
  // Filtered, duplicate and unreadable records are hashed too. An empty name is left out, since
  // the path would then be the cache directory alone.
  const bool file = outcome != RecordOutcome::kForbiddenName && outcome != RecordOutcome::kNoFile &&
                    !r.name.empty() && HashFile(r.name, size, sha256);
  std::string& l = line_;
  l.clear();
  l += CsvField(r.address) + ',' + CsvField(r.type) + ',' + CsvField(r.name) + ',';
  if (r.fields) {
    const NavRecordFields& f = *r.fields;
    l += std::to_string(f.format) + ',';
    if (outcome != RecordOutcome::kUnreadable) {
      l += MethodName(f.method) + ',' + (f.secure ? "yes" : "no") + ',' + IsoUtc(f.last_modified) +
           ',' + IsoUtc(f.last_accessed) + ',' + IsoUtc(f.expires) + ',' +
           std::to_string(f.content_length) + ',';
    } else {
      // An unreadable record shows its format but none of the six fields after it.
      l += ",,,,,,";
    }
  } else {
    l += ",,,,,,,";
  }
  // A file that could not be hashed leaves both its size and digest blank.
  l += file ? std::to_string(size) + ',' + sha256 : std::string(",");
  l += ',';
  if (r.fields && outcome != RecordOutcome::kUnreadable) {
    l += CsvField(r.fields->charset) + ',' + CsvField(r.fields->encoding);
  } else {
    l += ',';
  }
  l += ',' + reader_ + ',' + status + ',' + CsvField(reason) + "\r\n";
  Write(l);
}

// Failed outputs are discarded, including those whose commit fails, and the rest are still
// committed. The problem text names each failed one, separated by CRLF; true means none failed.
bool RecordsReport::Finish(std::string& problem) {
  problem.clear();
  for (auto& out : outputs_) {
    if (out->error == 0) out->error = out->Commit();
    if (out->error != 0) {
      out->Discard();
      if (!problem.empty()) problem += "\r\n";
      problem += out->shown;
    }
  }
  return problem.empty();
}

std::string RecordsReport::Summary() const {
  const RecordCounts& c = counts_;
  return "records: " + std::to_string(c.read) + " read, " + std::to_string(c.listed) + " listed, " +
         std::to_string(c.filtered) + " filtered, " + std::to_string(c.no_file) +
         " without a cache file, " + std::to_string(c.duplicates) + " duplicates, " +
         std::to_string(c.unreadable) + " unreadable";
}

}  // namespace cacheindex
