#include "saving/link_rewrite.h"

#include "shell/pascal.h"
#include "shell/strings.h"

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

std::string ResolveLink(std::string_view link, const PageAddress& address) {
  const std::string& path = address.page_path;
  // A "/" lies after the scheme's "//" when it stands at least two beyond it.
  const long scheme = shell::Pos("//", address.url);
  auto after_scheme = [&](long slash) { return slash > 0 && slash >= scheme + 2; };
  const long length = static_cast<long>(link.size());
  if (shell::Pos("://", link) > 0) return std::string(link);
  if (StartsWith(link, "/")) return address.server + std::string(link);
  if (StartsWith(link, "../../")) {
    const long cut = shell::LastPos('/', path);
    const std::string t = cut > 0 ? shell::Copy(path, 1, cut - 1) : path;
    const long up = shell::LastPos('/', t);
    if (after_scheme(up)) return shell::Copy(t, 1, up) + shell::Copy(link, 7, length);
    return address.server + "/" + shell::Copy(link, 7, length);
  }
  if (StartsWith(link, "../")) {
    const long up = shell::LastPos('/', path);
    if (after_scheme(up)) return shell::Copy(path, 1, up) + shell::Copy(link, 4, length);
    return address.server + "/" + shell::Copy(link, 4, length);
  }
  if (StartsWith(link, "./")) return path + shell::Copy(link, 2, length);
  return path + "/" + std::string(link);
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
  // One pass: CRs dropped, blanks after "=" dropped (all of them: a blank is
  // dropped while the text so far ends in "="); the limits count the
  // characters read, dropped blanks included.
  char kept[kChunkMax];
  size_t length = 0;
  size_t taken = 0;
  while (at_ < bytes_.size()) {
    const char ch = bytes_[at_++];
    if (ch == '\n') break;
    if (ch == '\r') continue;
    ++taken;
    if (ch != ' ' || length == 0 || kept[length - 1] != '=') kept[length++] = ch;
    if (taken >= kChunkMax || (ch == '>' && taken > kSplitAfter)) break;
  }
  std::string joined(kept, length);
  // Then one blank before "=" after SRC and after HREF.
  if (joined.find(" =") != std::string::npos) {
    JoinAttribute(joined, "SRC");
    JoinAttribute(joined, "HREF");
  }
  return joined;
}

std::string LocalNameLink(std::string_view name) {
  constexpr std::string_view kPlain = "-._~!$'()+@";
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string link;
  link.reserve(name.size());
  for (const char ch : name) {
    const auto byte = static_cast<unsigned char>(ch);
    if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
        (byte >= 'a' && byte <= 'z') || kPlain.find(ch) != std::string_view::npos) {
      link += ch;
    } else {
      link += '%';
      link += kHex[byte >> 4];
      link += kHex[byte & 15];
    }
  }
  return link;
}

std::string AddressLine(std::string_view url, bool reload_link) {
  if (reload_link) {
    return "<p><A HREF=\"" + std::string(url) + "\"" + "><CENTER><h5>reload</h5></CENTER></A>";
  }
  return "<!- HREF=\"" + std::string(url) + "\" original URL->";
}

namespace {

// Replaces count characters at index (1-based) of chunk by text, and the
// same in upper, its upper-case copy, which so stays one.
void Splice(std::string& chunk, std::string& upper, long index, long count, std::string_view text) {
  shell::Delete(chunk, index, count);
  shell::Insert(text, chunk, index);
  shell::Delete(upper, index, count);
  shell::Insert(shell::UpperAscii(text), upper, index);
}

// Scans one chunk for links and applies the caller's decisions.
void ScanChunk(std::string& chunk, std::string& upper, const PageAddress& address,
               const LinkDecision& decide) {
  long pos = 1;
  do {
    const std::string_view window = View(upper, pos, kScanWindow);
    const long src = shell::Pos("SRC=", window);
    const long href = shell::Pos("HREF=", window);
    const long background = shell::Pos("BACKGROUND=", window);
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
    const LinkChange change = decide(value.text, ResolveLink(value.text, address));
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

std::string RewritePageLinks(std::string_view page, const PageAddress& address, bool reload_link,
                             const LinkDecision& decide) {
  std::string out;
  out.reserve(page.size() + page.size() / 8 + 256);
  ChunkReader reader(page);
  bool address_written = false;
  do {
    std::string chunk = reader.Next();
    std::string upper = shell::UpperAscii(chunk);
    if (upper.find("BASE HREF") != std::string::npos) {
      chunk.clear();
      upper.clear();
    }
    if (!chunk.empty()) ScanChunk(chunk, upper, address, decide);
    if (!address_written && (upper.find("</BODY>") != std::string::npos ||
                             upper.find("</HTML>") != std::string::npos || reader.AtEnd())) {
      out += AddressLine(address.url, reload_link);
      out += "\r\n";
      address_written = true;
    }
    out += chunk;
    out += "\r\n";
  } while (!reader.AtEnd());
  return out;
}

}  // namespace saving
