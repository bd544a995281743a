#include "win/stores/registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <vector>

#include "win/files/atomic_file.h"
#include "win/files/errors.h"
#include "win/files/input_file.h"
#include "win/paths/ascii.h"

namespace win {

namespace {

constexpr const char* kSignature = "WINE REGISTRY Version 2";
constexpr const char* kNewFileHeader =
    "WINE REGISTRY Version 2\n"
    ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n"
    "\n"
    "#arch=win32\n";
// Seconds between 1601-01-01 and 1970-01-01, for the #time= lines.
constexpr uint64_t kFileTimeEpochDelta = 11644473600ull;

// Reads an escaped string of the file from s[pos] up to the unescaped
// delimiter; pos ends on the delimiter. False when it is missing.
bool ReadEscaped(const std::string& s, size_t& pos, char delim, std::string& out) {
  out.clear();
  while (pos < s.size() && s[pos] != delim) {
    char c = s[pos++];
    if (c != '\\' || pos >= s.size()) {
      out += c;
      continue;
    }
    char e = s[pos++];
    if (e == 'x') {
      unsigned code = 0;
      int digits = 0;
      while (digits < 4 && pos < s.size() && std::isxdigit(static_cast<unsigned char>(s[pos]))) {
        char h = s[pos];
        code = code * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(h))
                                                     ? h - '0'
                                                     : (h | 0x20) - 'a' + 10);
        ++pos;
        ++digits;
      }
      out += static_cast<char>(code & 0xFF);
    } else if (e == 'n') {
      out += '\n';
    } else if (e == 'r') {
      out += '\r';
    } else if (e == 't') {
      out += '\t';
    } else if (e == '0') {
      out += '\0';
    } else {
      out += e;
    }
  }
  return pos < s.size();
}

std::string Escape(const std::string& s, char delim) {
  std::string out;
  char buf[8];
  for (unsigned char c : s) {
    if (c < 32 || c > 126) {
      std::snprintf(buf, sizeof buf, "\\x%04x", c);
      out += buf;
    } else {
      if (c == '\\' || c == static_cast<unsigned char>(delim)) out += '\\';
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

// The key of a "[KEY] time" line, or no value for another line.
std::optional<std::string> KeyOfLine(const std::string& line) {
  if (line.empty() || line[0] != '[') return std::nullopt;
  size_t pos = 1;
  std::string key;
  if (!ReadEscaped(line, pos, ']', key)) return std::nullopt;
  return key;
}

// The value name of a '"NAME"=...' line ("" for "@="), and where its data begins.
std::optional<std::string> ValueNameOfLine(const std::string& line, size_t& data_at) {
  if (line.rfind("@=", 0) == 0) {
    data_at = 2;
    return std::string();
  }
  if (line.empty() || line[0] != '"') return std::nullopt;
  size_t pos = 1;
  std::string name;
  if (!ReadEscaped(line, pos, '"', name)) return std::nullopt;
  if (pos + 1 >= line.size() || line[pos + 1] != '=') return std::nullopt;
  data_at = pos + 2;
  return name;
}

std::string NormalKey(const std::string& key) {
  size_t b = key.find_first_not_of('\\');
  if (b == std::string::npos) return {};
  size_t e = key.find_last_not_of('\\');
  return key.substr(b, e - b + 1);
}

struct Location {
  size_t header = 0;            // index of the key's header line
  size_t end = 0;               // one past its last line
  std::optional<size_t> value;  // index of the value's line
};

std::optional<Location> Find(const std::vector<std::string>& lines, const std::string& key,
                             const std::string& name) {
  for (size_t i = 0; i < lines.size(); ++i) {
    auto k = KeyOfLine(lines[i]);
    if (!k || !EqualNoCase(*k, key)) continue;
    Location loc;
    loc.header = i;
    size_t j = i + 1;
    for (; j < lines.size() && !KeyOfLine(lines[j]); ++j) {
      size_t data_at = 0;
      auto n = ValueNameOfLine(lines[j], data_at);
      if (n && !loc.value && EqualNoCase(*n, name)) loc.value = j;
    }
    loc.end = j;
    return loc;
  }
  return std::nullopt;
}

// A user.reg larger than this is not a registry this program rewrites: it is
// refused instead of being read whole into memory.
constexpr int64_t kMaxRegistryBytes = 64ll << 20;

bool ReadWhole(const std::filesystem::path& path, std::string& text, bool& missing) {
  int rc = ReadWholeFile(path, text, kMaxRegistryBytes);
  missing = rc == kFileNotFound || rc == kPathNotFound;
  return rc == kNoError;
}

std::string TimeLine(std::time_t now) {
  char buf[40];
  uint64_t ft = (static_cast<uint64_t>(now) + kFileTimeEpochDelta) * 10000000ull;
  std::snprintf(buf, sizeof buf, "#time=%llx", static_cast<unsigned long long>(ft));
  return buf;
}

std::string DwordLine(const std::string& name, uint32_t value) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "dword:%08x", value);
  return (name.empty() ? std::string("@") : "\"" + Escape(name, '"') + "\"") + "=" + buf;
}

}  // namespace

std::string FailedToSetDataText(const std::string& name) {
  return "Failed to set data for '" + name + "'";
}

void WineRegistry::WriteDword(const std::string& key_path, const std::string& name,
                              uint32_t value) {
  const std::string key = NormalKey(key_path);
  std::string text;
  bool missing = false;
  if (!ReadWhole(path_, text, missing)) {
    if (!missing) throw RegistryError(FailedToSetDataText(name));
    text = kNewFileHeader;
  }
  // Never rewrite a file that is not a registry of this format.
  if (text.rfind(kSignature, 0) != 0) throw RegistryError(FailedToSetDataText(name));

  bool ends_with_newline = !text.empty() && text.back() == '\n';
  std::vector<std::string> lines = SplitLines(text);
  std::time_t now = std::time(nullptr);
  std::string header = "[" + Escape(key, ']') + "] " + std::to_string(now);

  if (auto loc = Find(lines, key, name)) {
    lines[loc->header] = header;
    if (loc->header + 1 < lines.size() && lines[loc->header + 1].rfind("#time=", 0) == 0) {
      lines[loc->header + 1] = TimeLine(now);
    }
    if (loc->value) {
      // A long value of another type may go on over continuation lines.
      size_t last = *loc->value;
      while (last + 1 < loc->end && !lines[last].empty() && lines[last].back() == '\\') ++last;
      lines.erase(lines.begin() + static_cast<long>(*loc->value) + 1,
                  lines.begin() + static_cast<long>(last) + 1);
      lines[*loc->value] = DwordLine(name, value);
    } else {
      size_t at = loc->end;
      while (at > loc->header + 1 && lines[at - 1].empty()) --at;
      lines.insert(lines.begin() + static_cast<long>(at), DwordLine(name, value));
    }
  } else {
    if (!lines.empty() && !lines.back().empty()) lines.push_back("");
    lines.push_back(header);
    lines.push_back(TimeLine(now));
    lines.push_back(DwordLine(name, value));
    ends_with_newline = true;
  }

  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    out += lines[i];
    if (i + 1 < lines.size() || ends_with_newline) out += '\n';
  }
  if (WriteWholeFile(path_, out) != kNoError) throw RegistryError(FailedToSetDataText(name));
}

std::optional<uint32_t> WineRegistry::ReadDword(const std::string& key_path,
                                                const std::string& name) {
  std::string text;
  bool missing = false;
  if (!ReadWhole(path_, text, missing)) return std::nullopt;
  std::vector<std::string> lines = SplitLines(text);
  auto loc = Find(lines, NormalKey(key_path), name);
  if (!loc || !loc->value) return std::nullopt;
  const std::string& line = lines[*loc->value];
  size_t data_at = 0;
  ValueNameOfLine(line, data_at);
  std::string data = line.substr(data_at);
  if (data.rfind("dword:", 0) != 0 || data.size() != 14) return std::nullopt;
  try {
    size_t used = 0;
    unsigned long v = std::stoul(data.substr(6), &used, 16);
    if (used != 8) return std::nullopt;
    return static_cast<uint32_t>(v);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void MemoryRegistry::WriteDword(const std::string& key, const std::string& name, uint32_t value) {
  if (fail_writes) throw RegistryError(FailedToSetDataText(name));
  ++writes;
  values_[UpperAscii(NormalKey(key)) + '\0' + UpperAscii(name)] = value;
}

std::optional<uint32_t> MemoryRegistry::ReadDword(const std::string& key, const std::string& name) {
  auto it = values_.find(UpperAscii(NormalKey(key)) + '\0' + UpperAscii(name));
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

}  // namespace win
