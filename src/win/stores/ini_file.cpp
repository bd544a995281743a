/*
 * Reads and writes single entries of INI text held in a string. A lookup splits the text into line
 * offsets, finds the first section of the wanted name, then the first matching key inside it. The
 * file-level calls wrap this: reads fall back to the caller's default when file, section or key is
 * absent, and a write loads the whole file, edits one entry and writes everything back. Nothing is
 * cached between calls, and an edit leaves the bytes outside its entry as they were.
 */
#include "win/stores/ini_file.h"

#include <string_view>
#include <vector>

#include "win/files/errors.h"
#include "win/files/files.h"
#include "win/files/whole_file.h"
#include "win/paths/ascii.h"

namespace win {

namespace {

// LF is left out because lines are already cut there; CR is in, so CRLF and LF files parse alike.
bool IsPad(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\x1a';
}

std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsPad(s[b])) ++b;
  while (e > b && IsPad(s[e - 1])) --e;
  return s.substr(b, e - b);
}

bool SameName(std::string_view a, std::string_view b) { return EqualNoCase(a, b); }

// One line of the file: where it starts, where its text ends (before the LF)
// and where the next line starts.
struct Line {
  size_t begin, end, next;
};

// Text ending in LF yields no extra empty line. A last line without LF has end and next both at
// the text's size, which the insertion in SetProfileValue relies on.
std::vector<Line> SplitLines(const std::string& text) {
  std::vector<Line> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t lf = text.find('\n', pos);
    if (lf == std::string::npos) {
      lines.push_back({pos, text.size(), text.size()});
      break;
    }
    lines.push_back({pos, lf, lf + 1});
    pos = lf + 1;
  }
  return lines;
}

// The section name of a header line ("[" first), else no value.
bool SectionName(std::string_view trimmed, std::string_view& name) {
  if (trimmed.empty() || trimmed[0] != '[') return false;
  std::string_view rest = trimmed.substr(1);
  // The last bracket closes the name, so "[a]b] x" names "a]b"; without one, the rest of the line
  // is the name.
  size_t close = rest.rfind(']');
  name = Trim(close == std::string_view::npos ? rest : rest.substr(0, close));
  return true;
}

// Where the section's lines lie: [first, last) indexes after its header, and
// the header's index; false when the file has no such section.
struct SectionSpan {
  size_t header, first, last;
};

bool FindSection(const std::string& text, const std::vector<Line>& lines,
                 const std::string& section, SectionSpan& span) {
  std::string_view wanted = Trim(section);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view t =
        Trim(std::string_view(text).substr(lines[i].begin, lines[i].end - lines[i].begin));
    std::string_view name;
    if (!SectionName(t, name) || !SameName(name, wanted)) continue;
    size_t j = i + 1;
    // The section runs to the next header of whatever name, so a later section with the same name
    // is not searched.
    while (j < lines.size()) {
      std::string_view u =
          Trim(std::string_view(text).substr(lines[j].begin, lines[j].end - lines[j].begin));
      std::string_view ignored;
      if (SectionName(u, ignored)) break;
      ++j;
    }
    span = {i, i + 1, j};
    return true;
  }
  return false;
}

// The index of the key's first line inside the span, or npos.
size_t FindKeyLine(const std::string& text, const std::vector<Line>& lines, const SectionSpan& span,
                   const std::string& key, std::string_view* value) {
  std::string_view wanted = Trim(key);
  for (size_t i = span.first; i < span.last; ++i) {
    std::string_view line =
        std::string_view(text).substr(lines[i].begin, lines[i].end - lines[i].begin);
    // The first "=" divides the line, so "a=b=c" has the value "b=c". A line ";a=1" has the key
    // ";a" and does not match "a".
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    if (!SameName(Trim(line.substr(0, eq)), wanted)) continue;
    if (value != nullptr) *value = Trim(line.substr(eq + 1));
    return i;
  }
  return std::string::npos;
}

}  // namespace

bool FindProfileValue(const std::string& text, const std::string& section, const std::string& key,
                      std::string& value) {
  std::vector<Line> lines = SplitLines(text);
  SectionSpan span;
  if (!FindSection(text, lines, section, span)) return false;
  std::string_view v;
  if (FindKeyLine(text, lines, span, key, &v) == std::string::npos) return false;
  // One matching pair of quotes is dropped, which keeps blanks inside them; a lone quote character
  // stays as the value.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    v = v.substr(1, v.size() - 2);
  }
  value.assign(v);
  return true;
}

std::string SetProfileValue(const std::string& text, const std::string& section,
                            const std::string& key, const std::string& value) {
  const std::string entry = key + "=" + value;
  std::vector<Line> lines = SplitLines(text);
  SectionSpan span;
  if (!FindSection(text, lines, section, span)) {
    std::string out = text;
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    return out + "[" + section + "]\r\n" + entry + "\r\n";
  }
  size_t at = FindKeyLine(text, lines, span, key, nullptr);
  // Of duplicate keys only the first is replaced, the one FindProfileValue reads.
  if (at != std::string::npos) {
    std::string out = text;
    size_t end = lines[at].end;
    // The line's own CR before its LF stays with the line end.
    if (end > lines[at].begin && text[end - 1] == '\r') --end;
    out.replace(lines[at].begin, end - lines[at].begin, entry);
    return out;
  }
  // The new entry goes after the section's last non-blank line, or its header if there is none. In
  // "[a]\r\nx=1\r\n\r\n[b]" it lands at offset 10, leaving the blank line before "[b]".
  size_t last = span.header;
  for (size_t i = span.first; i < span.last; ++i) {
    if (!Trim(std::string_view(text).substr(lines[i].begin, lines[i].end - lines[i].begin))
             .empty()) {
      last = i;
    }
  }
  std::string out = text;
  size_t insert_at = lines[last].next;
  std::string piece = entry + "\r\n";
  // An unterminated last line is ended first, or the entry would join it.
  if (insert_at == text.size() && (text.empty() || text.back() != '\n')) piece = "\r\n" + piece;
  out.insert(insert_at, piece);
  return out;
}

std::string GetPrivateProfileString(const Env& env, const std::string& section,
                                    const std::string& key, const std::string& def, size_t size,
                                    const std::string& file) {
  std::string text, value;
  if (!ReadWholeFile(env, file, text) || !FindProfileValue(text, section, key, value)) value = def;
  if (size == 0) return {};
  // size counts a terminating NUL: with size 4, "hello" becomes "hel". The default is cut too, and
  // the zero check above keeps size - 1 from wrapping.
  if (value.size() > size - 1) value.resize(size - 1);
  return value;
}

uint16_t GetPrivateProfileInt(const Env& env, const std::string& section, const std::string& key,
                              int def, const std::string& file) {
  std::string text, value;
  if (!ReadWholeFile(env, file, text) || !FindProfileValue(text, section, key, value)) {
    return static_cast<uint16_t>(def);
  }
  // Leading digits count, modulo 65536: "12ab" gives 12 and "65537" gives 1. A value that is
  // present but has no leading digit gives 0, not def.
  uint16_t n = 0;
  for (char c : value) {
    if (c < '0' || c > '9') break;
    n = static_cast<uint16_t>(n * 10 + (c - '0'));
  }
  return n;
}

bool WritePrivateProfileString(const Env& env, const std::string& section, const std::string& key,
                               const std::string& value, const std::string& file) {
  std::string text;
  if (!ReadWholeFile(env, file, text)) {
    // A missing file is made; one that exists but cannot be read is kept.
    if (GetFileAttributes(env, file) >= 0) return false;
    text.clear();
  }
  return WriteWholeFile(env, file, SetProfileValue(text, section, key, value)) == kNoError;
}

}  // namespace win
