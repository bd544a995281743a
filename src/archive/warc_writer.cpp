/*
 * Builds WARC records and appends each to one growing buffer as a gzip member of its own.
 * AddWarcinfo and AddDocument prepare headers and block, AddRecord derives the record id and
 * writes the header text, and Member compresses the pieces onto the end of out_. AddDocument reads
 * the size of out_ around its resource record to fill the index entry. The zlib streams, the
 * hasher and the scratch strings are shared by all records, so calls on one writer must not
 * overlap. The order of calls matters, since a running number goes into every id.
 */
#include "archive/warc_writer.h"

#include <zlib.h>

#include <array>
#include <stdexcept>

#include "archive/digest.h"
#include "archive/warc_text.h"

namespace archive {

namespace {

// Members up to this size go through a stream with a smaller hash table: a
// member shorter than that stream's symbol buffer is one deflate block
// either way, at the same level, and the table is cleared at every member.
constexpr int kSmallMemLevel = 6;
// Works out to 4094 bytes. Level 6 gives zlib room for 2^12 symbols and a byte yields at most one
// symbol, so such a member cannot fill the buffer and force a second block.
constexpr size_t kSmallMember = (size_t{1} << (kSmallMemLevel + 6)) - 2;

void StartGzip(z_stream& z, int level, int mem_level) {
  // 15 is the 32 KiB window; the added 16 asks zlib for a gzip header and trailer instead of its
  // own format.
  if (deflateInit2(&z, level, Z_DEFLATED, 15 + 16, mem_level, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("zlib cannot start");
  }
}

}  // namespace

struct WarcWriter::Stream {
  explicit Stream(int level) {
    StartGzip(small, level, kSmallMemLevel);
    try {
      StartGzip(large, level, 8);
    } catch (...) {
      // The destructor does not run when a constructor throws, so the stream already started has
      // to be ended here.
      deflateEnd(&small);
      throw;
    }
  }
  ~Stream() {
    deflateEnd(&small);
    deflateEnd(&large);
  }
  // The zlib state hangs off pointers in z_stream; a copy would share it and end it twice.
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  z_stream small{};
  z_stream large{};
  Sha1Hasher sha1;
};

namespace {

// A urn:uuid in the form of a name-based (version 5) UUID of the given text.
std::string RecordId(std::array<unsigned char, 20> h) {
  // Sets the version in the high half of byte 6 and the variant in the top two bits of byte 8: FF
  // becomes 5F in the first and BF in the second.
  h[6] = static_cast<unsigned char>((h[6] & 0x0F) | 0x50);
  h[8] = static_cast<unsigned char>((h[8] & 0x3F) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id = "<urn:uuid:";
  // Uses the first 16 of the 20 hash bytes; the dashes give groups of 8, 4, 4, 4 and 12 digits.
  for (size_t i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) id.push_back('-');
    id.push_back(kHex[h[i] >> 4]);
    id.push_back(kHex[h[i] & 15]);
  }
  id.push_back('>');
  return id;
}

std::string Yes(bool b) { return b ? "yes" : "no"; }

// A warc-fields line: "name: value" CR LF, the value kept on its line.
void Field(std::string& block, std::string_view name, std::string_view value) {
  block.append(name);
  block += ": ";
  AppendFieldValue(block, value);
  block += "\r\n";
}

// Zero or less counts as no date and gives an empty value; the field's line is still written.
std::string DateField(int64_t seconds) { return seconds > 0 ? IsoDate(seconds) : ""; }

bool IsHtml(std::string_view type) { return type.find("html") != std::string_view::npos; }

std::string MediaType(std::string_view content_type) {
  // Without a semicolon find returns npos and substr keeps the whole text. "text/html;
  // charset=utf-8" gives "text/html".
  std::string_view m = content_type.substr(0, content_type.find(';'));
  while (!m.empty() && m.back() == ' ') m.remove_suffix(1);
  return std::string(m);
}

}  // namespace

WarcWriter::WarcWriter(int level) : z_(std::make_unique<Stream>(level)) {}

// Defined here because unique_ptr needs the complete Stream to delete it.
WarcWriter::~WarcWriter() = default;

void WarcWriter::Member(std::initializer_list<std::string_view> parts) {
  size_t total = 0;
  for (const std::string_view part : parts) total += part.size();
  z_stream& z = total <= kSmallMember ? z_->small : z_->large;
  // Starts a fresh gzip member while keeping the memory zlib has already allocated.
  if (deflateReset(&z) != Z_OK) throw std::runtime_error("zlib failed");
  // Room for the whole member at once; more only if zlib's bound fell short.
  const size_t at = out_.size();
  // Resizing may move the buffer, so next_out is set only afterwards, here and in the loop below.
  out_.resize(at + deflateBound(&z, total));
  z.next_out = reinterpret_cast<Bytef*>(out_.data() + at);
  z.avail_out = static_cast<uInt>(out_.size() - at);
  size_t left = parts.size();
  for (const std::string_view part : parts) {
    const bool last = --left == 0;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(part.data()));
    z.avail_in = static_cast<uInt>(part.size());
    while (true) {
      if (z.avail_out == 0) {
        const size_t used = out_.size();
        out_.resize(used + 65536);
        z.next_out = reinterpret_cast<Bytef*>(out_.data() + used);
        z.avail_out = 65536;
      }
      // Only the last part finishes the stream; the earlier ones are fed without a flush, so all
      // parts form one member.
      const int rc = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      if (rc == Z_STREAM_END) break;
      // Z_BUF_ERROR only means that no progress was possible. An empty block causes it, having no
      // input, and the next test then ends that part.
      if (rc != Z_OK && rc != Z_BUF_ERROR) throw std::runtime_error("zlib failed");
      if (!last && z.avail_in == 0) break;
    }
  }
  // avail_out counts the unused bytes up to the end of out_, also after it has grown, so this cuts
  // off exactly the spare room.
  out_.resize(out_.size() - z.avail_out);
}

std::string WarcWriter::AddRecord(std::string_view type, std::string_view date_text,
                                  std::initializer_list<Header> headers, std::string_view block,
                                  std::string_view block_digest) {
  std::string& text = id_text_;
  // The running number keeps ids apart even when two records agree in type, date, headers and
  // block.
  text = std::to_string(++serial_);
  text += '\n';
  text += type;
  text += '\n';
  text += date_text;
  for (const Header& h : headers) {
    text += '\n';
    text += h.name;
    text += ": ";
    text += h.value;
  }
  text += '\n';
  // The digest stands in for the block, which therefore need not be hashed again for the id.
  text += block_digest;
  std::string id = RecordId(z_->sha1.Sha1(text));

  std::string& head = head_;
  head = "WARC/1.1\r\nWARC-Type: ";
  head += type;
  head += "\r\nWARC-Record-ID: ";
  head += id;
  head += "\r\nWARC-Date: ";
  head += date_text;
  head += "\r\n";
  for (const Header& h : headers) {
    head += h.name;
    head += ": ";
    AppendHeaderValue(head, h.value);
    head += "\r\n";
  }
  head += "WARC-Block-Digest: ";
  head += block_digest;
  head += "\r\nContent-Length: ";
  // Counts the uncompressed block alone, without the two line ends that close the record.
  head += std::to_string(block.size());
  head += "\r\n\r\n";

  // The parts are views, so block must not point into out_, id_text_ or head_, which are rewritten
  // before or while it is read. fields_ is left alone here and may be passed.
  Member({head, block, "\r\n\r\n"});
  return id;
}

void WarcWriter::AddWarcinfo(const ArchiveSource& source, std::string_view filename) {
  std::string& block = fields_;
  block.clear();
  Field(block, "software", source.software);
  Field(block, "format", "WARC File Format 1.1");
  Field(block, "conformsTo",
        "http://iipc.github.io/warc-specifications/specifications/warc-format/warc-1.1/");
  Field(block, "source", source.fat_db);
  Field(block, "reader", source.reader);
  if (!source.formats.empty()) Field(block, "cache-formats", source.formats);
  AddRecord("warcinfo", IsoDate(source.fat_db_date),
            {{"WARC-Filename", filename}, {"Content-Type", "application/warc-fields"}}, block,
            z_->sha1.WarcDigest(block));
}

void WarcWriter::AddDocument(const ArchiveRecord& r, const ArchiveSource& source) {
  const int64_t date = ArchiveDate(r, source);
  const std::string date_text = IsoDate(date);
  const std::string content_type = ContentType(r.type, r.charset);
  // The block is the payload: one digest serves both.
  const std::string payload_digest = z_->sha1.WarcDigest(r.body);

  IndexEntry entry;
  entry.url = UriText(r.address);
  entry.date = date;
  entry.mime = MediaType(content_type);
  // Skips the five characters of "sha1:".
  entry.digest = payload_digest.substr(5);
  // Taken before the record is written: if out_ grows from 500 to 1700 bytes, the entry gets
  // offset 500 and length 1200.
  entry.offset = out_.size();
  entry.page = IsHtml(entry.mime);
  entry.title = r.title;
  const std::string id = AddRecord("resource", date_text,
                                   {{"WARC-Target-URI", entry.url},
                                    {"WARC-Payload-Digest", payload_digest},
                                    {"Content-Type", content_type}},
                                   r.body, payload_digest);
  // Measured before the metadata record is appended, which would otherwise be counted in. The
  // entry is stored only once its record has been written without an exception.
  entry.length = out_.size() - entry.offset;
  index_.push_back(std::move(entry));
  // entry.url has been moved from, so the address is read from the stored entry. The reference
  // holds because nothing below adds to index_.
  const std::string& uri = index_.back().url;

  std::string& block = fields_;
  block.clear();
  Field(block, "cache-file", r.cache_file);
  Field(block, "cache-format", r.format > 0 ? std::to_string(r.format) : "");
  Field(block, "reader", source.reader);
  Field(block, "type", r.type);
  Field(block, "last-modified", DateField(r.last_modified));
  Field(block, "last-accessed", DateField(r.last_accessed));
  Field(block, "expires", DateField(r.expires));
  Field(block, "content-length", r.content_length > 0 ? std::to_string(r.content_length) : "");
  // The size of the body actually stored, which may differ from the content_length field above.
  Field(block, "file-size", std::to_string(r.body.size()));
  Field(block, "content-encoding", r.encoding);
  Field(block, "charset", r.charset);
  Field(block, "method", r.method);
  Field(block, "ssl", Yes(r.secure));
  if (r.method == "POST") Field(block, "note", "the answer to a POST request, under its address");
  // Tied to the resource record by the same date and address and by its id. It gets no index
  // entry, so CDXJ lines lead to resource records only.
  AddRecord("metadata", date_text,
            {{"WARC-Target-URI", uri},
             {"WARC-Concurrent-To", id},
             {"Content-Type", "application/warc-fields"}},
            block, z_->sha1.WarcDigest(block));
}

}  // namespace archive
