#include "saving/link_rewrite.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "shell/pascal.h"
#include "shell/strings.h"
#include "win/paths/ascii.h"
#include "win/paths/percent.h"

namespace saving {

namespace {

constexpr size_t kChunkMax = 255;
constexpr size_t kSplitAfter = 200;
constexpr long kScanWindow = 255;

// Removes one blank in every occurrence of name + " =" (compared in capitals).
void JoinAttribute(std::string& chunk, std::string_view name) {
  std::string upper = shell::UpperAscii(chunk);
  std::string pattern = std::string(name) + " =";
  size_t at = 0;
  while ((at = upper.find(pattern, at)) != std::string::npos) {
    const size_t blank = at + name.size();
    chunk.erase(blank, 1);
    upper.erase(blank, 1);
    at = blank;
  }
}

// The characters shell::Copy would give, without copying them.
std::string_view View(std::string_view s, long index, long count) {
  if (index < 1) index = 1;
  if (count <= 0 || static_cast<size_t>(index) > s.size()) return {};
  return s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// out = a + b + c, in out's storage.
void Join(std::string& out, std::string_view a, std::string_view b, std::string_view c = {}) {
  out.clear();
  out.reserve(a.size() + b.size() + c.size());
  out.append(a).append(b).append(c);
}

// The upper-case form of s[at, at + count) in place (the letters a to z
// only), eight bytes at a time: a byte of 0x61 to 0x7A loses its 0x20 bit.
void UpperInPlace(std::string& s, size_t at, size_t count) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHigh = 0x8080808080808080u;
  char* p = s.data() + at;
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t x;
    std::memcpy(&x, p + i, 8);
    // Each byte's low seven bits plus a bias set its top bit when they are at
    // least "a", or above "z"; no sum carries into the next byte.
    const uint64_t low7 = x & ~kHigh;
    const uint64_t from_a = low7 + (0x80 - 'a') * kOnes;
    const uint64_t past_z = low7 + (0x80 - 'z' - 1) * kOnes;
    const uint64_t lower = from_a & ~past_z & ~x & kHigh;
    x ^= lower >> 2;
    std::memcpy(p + i, &x, 8);
  }
  for (; i < count; ++i) p[i] = win::UpperAsciiChar(p[i]);
}

}  // namespace

PageAddress PageAddressOf(std::string_view url) {
  PageAddress a;
  a.url = std::string(url);
  const long last = shell::LastPos('/', url);
  if (last == 0 || (last >= 2 && url[static_cast<size_t>(last - 2)] == '/')) {
    a.page_path = a.url;
  } else {
    a.page_path = shell::Copy(url, 1, last - 1);
  }
  const long scheme = shell::Pos("//", url);
  const long slash = shell::PosFrom("/", url, scheme > 0 ? scheme + 2 : 1);
  a.server = slash > 0 ? shell::Copy(url, 1, slash - 1) : a.url;
  return a;
}

namespace {

// ResolveLink into out, whose storage is used again.
void ResolveLinkInto(std::string& out, std::string_view link, const PageAddress& address) {
  const std::string_view path = address.page_path;
  // A "/" lies after the scheme's "//" when it stands at least two beyond it
  // (positions counted from 1, 0 for none).
  const long scheme = shell::Pos("//", address.url);
  auto after_scheme = [&](long slash) { return slash > 0 && slash >= scheme + 2; };
  if (link.find("://") != std::string_view::npos) return Join(out, link, {});
  if (StartsWith(link, "/")) return Join(out, address.server, link);
  if (StartsWith(link, "../../")) {
    const long cut = shell::LastPos('/', path);
    const std::string_view t = cut > 0 ? path.substr(0, static_cast<size_t>(cut - 1)) : path;
    const long up = shell::LastPos('/', t);
    if (after_scheme(up)) return Join(out, t.substr(0, static_cast<size_t>(up)), link.substr(6));
    return Join(out, address.server, "/", link.substr(6));
  }
  if (StartsWith(link, "../")) {
    const long up = shell::LastPos('/', path);
    if (after_scheme(up)) return Join(out, path.substr(0, static_cast<size_t>(up)), link.substr(3));
    return Join(out, address.server, "/", link.substr(3));
  }
  if (StartsWith(link, "./")) return Join(out, path, link.substr(1));
  Join(out, path, "/", link);
}

}  // namespace

std::string ResolveLink(std::string_view link, const PageAddress& address) {
  std::string resolved;
  ResolveLinkInto(resolved, link, address);
  return resolved;
}

LinkValue ExtractLinkValue(std::string_view text, long p, char end) {
  LinkValue v;
  const long length = static_cast<long>(text.size());
  if (p >= 1 && p <= length && text[static_cast<size_t>(p - 1)] == '"') {
    const long close = shell::PosFrom("\"", text, p + 1);
    if (close == 0) return {};
    v.start = p + 1;
    v.text = shell::Copy(text, p + 1, close - p - 1);
  } else {
    const long stop = shell::PosFrom(std::string_view(&end, 1), text, p);
    if (stop == 0) return {};
    v.start = p;
    v.text = shell::Copy(text, p, stop - p);
    const long blank = shell::Pos(" ", v.text);
    if (blank > 1) v.text.resize(static_cast<size_t>(blank - 1));
  }
  size_t blanks = v.text.find_first_not_of(' ');
  if (blanks == std::string::npos) blanks = v.text.size();
  v.text.erase(0, blanks);
  v.start += static_cast<long>(blanks);
  if (v.text.empty()) return {};
  return v;
}

std::string ChunkReader::Next() {
  std::string chunk;
  Next(chunk);
  return chunk;
}

namespace {

// Whether text holds a blank just before an "=" (before) or just after one
// (after).
struct BlanksAtEquals {
  bool before = false;
  bool after = false;
};
BlanksAtEquals BlanksAt(std::string_view text) {
  BlanksAtEquals b;
  for (size_t eq = text.find('='); eq != std::string_view::npos; eq = text.find('=', eq + 1)) {
    if (eq > 0 && text[eq - 1] == ' ') b.before = true;
    if (eq + 1 < text.size() && text[eq + 1] == ' ') b.after = true;
  }
  return b;
}

}  // namespace

ChunkReader::ChunkReader(ReadBlock read)
    : read_(std::move(read)),
      // Not zeroed: only bytes read are looked at.
      block_(new char[kKeptMax + static_cast<size_t>(kBlockSize)]),
      source_done_(false) {}

bool ChunkReader::Have(size_t want) {
  size_t left = bytes_.size() - at_;
  if (left >= want || source_done_) return left > 0;
  // What is left of the block (less than a chunk's look-ahead) moves to the
  // front, a new block follows it.
  if (left > 0) std::memmove(block_.get(), bytes_.data() + at_, left);
  at_ = 0;
  const long got = read_(block_.get() + left, kBlockSize);
  const size_t taken = got > 0 ? static_cast<size_t>(got) : 0;
  if (taken < static_cast<size_t>(kBlockSize)) source_done_ = true;
  bytes_ = std::string_view(block_.get(), left + taken);
  return !bytes_.empty();
}

bool ChunkReader::AtEnd() { return !Have(1); }

void ChunkReader::Next(std::string& chunk) {
  // Most lines are short, hold no CR but the one before their LF and no
  // blank after an "=": the chunk is then the line as it stands.
  Have(kSplitAfter + 2);
  const char* from = bytes_.data() + at_;
  const size_t left = bytes_.size() - at_;
  if (const void* lf = std::memchr(from, '\n', std::min(left, kSplitAfter + 1))) {
    const size_t line = static_cast<size_t>(static_cast<const char*>(lf) - from);
    const size_t length = line > 0 && from[line - 1] == '\r' ? line - 1 : line;
    const std::string_view text(from, length);
    const BlanksAtEquals blanks = BlanksAt(text);
    if (!blanks.after && text.find('\r') == std::string_view::npos) {
      // At most 200 characters: neither limit is reached.
      chunk.assign(text);
      at_ += line + 1;
      if (blanks.before) {
        JoinAttribute(chunk, "SRC");
        JoinAttribute(chunk, "HREF");
      }
      return;
    }
  }
  // Else one pass: CRs dropped, blanks after "=" dropped (all of them: a
  // blank is dropped while the text so far ends in "="); the limits count the
  // characters read, dropped blanks included.
  char kept[kChunkMax];
  size_t length = 0;
  size_t taken = 0;
  while (at_ < bytes_.size() || Have(1)) {
    const char ch = bytes_[at_++];
    if (ch == '\n') break;
    if (ch == '\r') continue;
    ++taken;
    if (ch != ' ' || length == 0 || kept[length - 1] != '=') kept[length++] = ch;
    if (taken >= kChunkMax || (ch == '>' && taken > kSplitAfter)) break;
  }
  chunk.assign(kept, length);
  // Then one blank before "=" after SRC and after HREF.
  if (BlanksAt(chunk).before) {
    JoinAttribute(chunk, "SRC");
    JoinAttribute(chunk, "HREF");
  }
}

std::string LocalNameLink(std::string_view name) { return win::PercentEncode(name, "-._~!$'()+@"); }

std::string AddressLine(std::string_view url, bool reload_link) {
  if (reload_link) {
    return "<p><A HREF=\"" + std::string(url) + "\"" + "><CENTER><h5>reload</h5></CENTER></A>";
  }
  return "<!- HREF=\"" + std::string(url) + "\" original URL->";
}

namespace {

// Replaces count characters at index (1-based) of chunk by text, and the
// same in upper, its upper-case copy, which so stays one.
// (shell::Delete then shell::Insert, with their clamping, in one step.)
void Splice(std::string& chunk, std::string& upper, long index, long count, std::string_view text) {
  size_t at = 0;
  size_t removed = 0;
  if (index >= 1) {
    at = std::min(static_cast<size_t>(index - 1), chunk.size());
    if (at < chunk.size() && count > 0) removed = static_cast<size_t>(count);
  }
  chunk.replace(at, removed, text);
  upper.replace(at, removed, text);
  UpperInPlace(upper, at, text.size());
}

// Where the first of each link attribute ("SRC=", "HREF=", "BACKGROUND=")
// starts in window (from 1; 0 when absent), as three text searches would
// tell: each ends in the window's "=" bytes, so a walk over those finds them
// all.
struct Attributes {
  long src = 0;
  long href = 0;
  long background = 0;
};
Attributes FindAttributes(std::string_view window) {
  Attributes a;
  auto ends_in = [&](size_t eq, std::string_view name) {
    if (eq < name.size()) return false;
    for (size_t i = 1; i <= name.size(); ++i) {
      if (window[eq - i] != name[name.size() - i]) return false;
    }
    return true;
  };
  for (size_t eq = window.find('='); eq != std::string_view::npos; eq = window.find('=', eq + 1)) {
    if (a.background == 0 && ends_in(eq, "BACKGROUND")) {
      a.background = static_cast<long>(eq - 10) + 1;
      break;  // it wins over the others wherever they stand
    }
    if (a.src == 0 && ends_in(eq, "SRC")) a.src = static_cast<long>(eq - 3) + 1;
    if (a.href == 0 && ends_in(eq, "HREF")) a.href = static_cast<long>(eq - 4) + 1;
  }
  return a;
}

// Whether an upper-case chunk holds "</BODY>" or "</HTML>".
bool HoldsPageEnd(std::string_view upper) {
  for (size_t at = upper.find("</"); at != std::string_view::npos; at = upper.find("</", at + 2)) {
    const std::string_view tag = upper.substr(at + 2, 5);
    if (tag == "BODY>" || tag == "HTML>") return true;
  }
  return false;
}

// Scans one chunk for links and applies the caller's decisions.
// resolved: storage for each link's resolved URL.
void ScanChunk(std::string& chunk, std::string& upper, const PageAddress& address,
               const LinkDecision& decide, std::string& resolved) {
  long pos = 1;
  do {
    const Attributes found = FindAttributes(View(upper, pos, kScanWindow));
    const long src = found.src;
    const long href = found.href;
    const long background = found.background;
    long value_at = 0;  // just after the "=", relative to the window
    char end = '>';
    bool from_href = false;
    if (background > 0) {
      value_at = background + 11;
      end = ' ';
    } else if (src > 0 && (href == 0 || href > src)) {
      value_at = src + 4;
    } else if (href > 0) {
      value_at = href + 5;
      from_href = true;
    } else {
      return;
    }
    const LinkValue value = ExtractLinkValue(View(chunk, pos, kScanWindow), value_at, end);
    if (value.text.empty()) return;
    const long s = pos + value.start - 1;  // where the link text starts in chunk
    const long length = static_cast<long>(value.text.size());
    ResolveLinkInto(resolved, value.text, address);
    const LinkChange change = decide(value.text, resolved);
    switch (change.kind) {
      case LinkChange::kKeep:
        pos = s + length + 1;
        break;
      case LinkChange::kReplace:
        Splice(chunk, upper, s, length, change.text);
        pos = s + static_cast<long>(change.text.size()) + 1;
        break;
      case LinkChange::kLocal: {
        Splice(chunk, upper, s, length, change.text);
        const long q = s + static_cast<long>(change.text.size());
        if (from_href) {
          const bool tag_ends =
              q + 1 <= static_cast<long>(chunk.size()) && chunk[static_cast<size_t>(q)] == '>';
          Splice(chunk, upper, tag_ends ? q + 2 : q + 1, 0, "*");
        }
        pos = q;
        break;
      }
    }
  } while (static_cast<long>(chunk.size()) > pos);
}

}  // namespace

void RewritePageLinks(ChunkReader& reader, const PageAddress& address, bool reload_link,
                      const LinkDecision& decide, const WriteBlock& write) {
  // The rewritten bytes go out once they fill about a block.
  constexpr size_t kWriteAt = static_cast<size_t>(ChunkReader::kBlockSize);
  std::string out;
  out.reserve(kWriteAt + 2 * kChunkMax + 256);
  bool address_written = false;
  std::string chunk;
  std::string upper;
  std::string resolved;
  do {
    reader.Next(chunk);
    upper.assign(chunk);
    UpperInPlace(upper, 0, upper.size());
    if (upper.find("BASE HREF") != std::string::npos) {
      chunk.clear();
      upper.clear();
    }
    if (!chunk.empty()) ScanChunk(chunk, upper, address, decide, resolved);
    const bool at_end = reader.AtEnd();
    if (!address_written && (at_end || HoldsPageEnd(upper))) {
      out += AddressLine(address.url, reload_link);
      out += "\r\n";
      address_written = true;
    }
    out += chunk;
    out += "\r\n";
    if (out.size() >= kWriteAt || at_end) {
      write(out);
      out.clear();
    }
    if (at_end) break;
  } while (true);
}

std::string RewritePageLinks(std::string_view page, const PageAddress& address, bool reload_link,
                             const LinkDecision& decide) {
  std::string out;
  out.reserve(page.size() + page.size() / 8 + 256);
  ChunkReader reader(page);
  RewritePageLinks(reader, address, reload_link, decide,
                   [&out](std::string_view bytes) { out += bytes; });
  return out;
}

}  // namespace saving
