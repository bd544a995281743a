#include "archive/warc_writer.h"

#include <zlib.h>

#include <cstdio>
#include <stdexcept>

#include "archive/digest.h"
#include "archive/warc_text.h"

namespace archive {

struct WarcWriter::Stream {
  z_stream z{};
};

namespace {

// A urn:uuid in the form of a name-based (version 5) UUID of the given text.
std::string RecordId(std::string_view text) {
  std::array<unsigned char, 20> h = Sha1(text);
  h[6] = static_cast<unsigned char>((h[6] & 0x0F) | 0x50);
  h[8] = static_cast<unsigned char>((h[8] & 0x3F) | 0x80);
  char id[64];
  std::snprintf(id, sizeof id,
                "<urn:uuid:%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x>",
                h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7], h[8], h[9], h[10], h[11], h[12],
                h[13], h[14], h[15]);
  return id;
}

std::string Yes(bool b) { return b ? "yes" : "no"; }

// A warc-fields line: "name: value" CR LF, the value kept on its line.
void Field(std::string& block, std::string_view name, std::string_view value) {
  block.append(name);
  block += ": ";
  block += FieldValue(value);
  block += "\r\n";
}

std::string DateField(int64_t seconds) { return seconds > 0 ? IsoDate(seconds) : ""; }

bool IsHtml(std::string_view type) { return type.find("html") != std::string_view::npos; }

std::string MediaType(std::string_view content_type) {
  std::string_view m = content_type.substr(0, content_type.find(';'));
  while (!m.empty() && m.back() == ' ') m.remove_suffix(1);
  return std::string(m);
}

}  // namespace

WarcWriter::WarcWriter(int level) : z_(std::make_unique<Stream>()) {
  if (deflateInit2(&z_->z, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("zlib cannot start");
  }
}

WarcWriter::~WarcWriter() { deflateEnd(&z_->z); }

void WarcWriter::Deflate(std::string_view data, bool finish) {
  z_stream& z = z_->z;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  const int flush = finish ? Z_FINISH : Z_NO_FLUSH;
  while (true) {
    const size_t room = deflateBound(&z, z.avail_in) + 64;
    const size_t at = out_.size();
    out_.resize(at + room);
    z.next_out = reinterpret_cast<Bytef*>(out_.data() + at);
    z.avail_out = static_cast<uInt>(room);
    const int rc = deflate(&z, flush);
    out_.resize(at + room - z.avail_out);
    if (rc == Z_STREAM_END) return;
    if (rc != Z_OK && rc != Z_BUF_ERROR) throw std::runtime_error("zlib failed");
    if (!finish && z.avail_in == 0) return;
  }
}

std::string WarcWriter::AddRecord(std::string_view type, int64_t date, std::vector<Header> headers,
                                  std::string_view block, std::string block_digest) {
  if (block_digest.empty()) block_digest = WarcDigest(block);
  const std::string date_text = IsoDate(date);
  std::string id_text = std::to_string(++serial_) + "\n" + std::string(type) + "\n" + date_text;
  for (const Header& h : headers) id_text += "\n" + h.name + ": " + h.value;
  id_text += "\n" + block_digest;
  const std::string id = RecordId(id_text);

  std::string head = "WARC/1.1\r\nWARC-Type: ";
  head += type;
  head += "\r\nWARC-Record-ID: " + id + "\r\nWARC-Date: " + date_text + "\r\n";
  for (const Header& h : headers) head += h.name + ": " + HeaderValue(h.value) + "\r\n";
  head += "WARC-Block-Digest: " + block_digest + "\r\n";
  head += "Content-Length: " + std::to_string(block.size()) + "\r\n\r\n";

  deflateReset(&z_->z);
  Deflate(head, false);
  Deflate(block, false);
  Deflate("\r\n\r\n", true);
  return id;
}

void WarcWriter::AddWarcinfo(const ArchiveSource& source, std::string_view filename) {
  std::string block;
  Field(block, "software", source.software);
  Field(block, "format", "WARC File Format 1.1");
  Field(block, "conformsTo",
        "http://iipc.github.io/warc-specifications/specifications/warc-format/warc-1.1/");
  Field(block, "source", source.fat_db);
  Field(block, "reader", source.reader);
  if (!source.formats.empty()) Field(block, "cache-formats", source.formats);
  AddRecord("warcinfo", source.fat_db_date,
            {{"WARC-Filename", std::string(filename)}, {"Content-Type", "application/warc-fields"}},
            block);
}

void WarcWriter::AddDocument(const ArchiveRecord& r, const ArchiveSource& source) {
  const int64_t date = ArchiveDate(r, source);
  const std::string uri = UriText(r.address);
  const std::string content_type = ContentType(r.type, r.charset);
  const std::string payload_digest = WarcDigest(r.body);

  IndexEntry entry;
  entry.url = uri;
  entry.date = date;
  entry.mime = MediaType(content_type);
  entry.digest = payload_digest.substr(5);
  entry.offset = out_.size();
  entry.page = IsHtml(entry.mime);
  entry.title = r.title;
  const std::string id = AddRecord("resource", date,
                                   {{"WARC-Target-URI", uri},
                                    {"WARC-Payload-Digest", payload_digest},
                                    {"Content-Type", content_type}},
                                   r.body, payload_digest);
  entry.length = out_.size() - entry.offset;
  index_.push_back(std::move(entry));

  std::string block;
  Field(block, "cache-file", r.cache_file);
  Field(block, "cache-format", r.format > 0 ? std::to_string(r.format) : "");
  Field(block, "reader", source.reader);
  Field(block, "type", r.type);
  Field(block, "last-modified", DateField(r.last_modified));
  Field(block, "last-accessed", DateField(r.last_accessed));
  Field(block, "expires", DateField(r.expires));
  Field(block, "content-length", r.content_length > 0 ? std::to_string(r.content_length) : "");
  Field(block, "file-size", std::to_string(r.body.size()));
  Field(block, "content-encoding", r.encoding);
  Field(block, "charset", r.charset);
  Field(block, "method", r.method);
  Field(block, "ssl", Yes(r.secure));
  if (r.method == "POST") Field(block, "note", "the answer to a POST request, under its address");
  AddRecord("metadata", date,
            {{"WARC-Target-URI", uri},
             {"WARC-Concurrent-To", id},
             {"Content-Type", "application/warc-fields"}},
            block);
}

}  // namespace archive
