#include "win/file_url.h"

#include <cstring>
#include <filesystem>

#include "win/ascii.h"

namespace win {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Only s is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
  for (size_t i = 0; prefix[i] != '\0'; ++i) {
    if (i >= s.size()) return false;
    if (LowerAsciiChar(s[i]) != prefix[i]) return false;
  }
  return true;
}

bool Unreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/';
}

// keep: bytes that stay as they are besides the unreserved ones.
std::string PercentEncode(const std::string& path, const char* keep = "") {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    // strchr also finds the terminator of keep, so a zero byte is excluded first and gets encoded.
    if (Unreserved(c) || (c != '\0' && std::strchr(keep, c) != nullptr)) {
      out += static_cast<char>(c);
    } else {
      // The high half comes first: a space, 0x20, becomes %20.
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

bool IsDosFileUrl(const std::string& url) {
  if (!StartsWithNoCase(url, "file:///") || url.size() < 10) return false;
  if (!IsLetter(url[8]) || url[9] != '|') return false;
  return url.size() == 10 || url[10] == '/';
}

std::string HostFileUrl(const Env& env, const std::string& url) {
  if (!IsDosFileUrl(url)) return url;
  std::string rest = url.substr(10);
  std::string fragment;
  if (size_t hash = rest.find('#'); hash != std::string::npos) {
    fragment = rest.substr(hash);
    rest.erase(hash);
  }
  std::string dos = std::string(1, url[8]) + ":";
  if (rest.empty()) rest = "/";
  for (char c : rest) dos += c == '/' ? '\\' : c;
  const std::string host = HostPathUrl(env, dos);
  return host.empty() ? url : host + fragment;
}

std::string HostPathUrl(const Env& env, const std::string& dos_path) {
  std::filesystem::path host = env.ToHost(dos_path);
  if (host.empty()) return {};
  std::error_code ec;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(host, ec);
  // Links are resolved as far as the path exists. On an error the unresolved path is used.
  if (!ec && !resolved.empty()) host = resolved;
  return "file://" + PercentEncode(host.string());
}

std::string HostAddress(const Env& env, const std::string& text) {
  if (IsDosFileUrl(text)) return HostFileUrl(env, text);
  if (!StartsWithNoCase(text, "file://")) return text;
  size_t hash = text.find('#');
  std::string path = text.substr(7, hash == std::string::npos ? std::string::npos : hash - 7);
  std::string fragment = hash == std::string::npos ? "" : text.substr(hash);
  // Keeping % leaves existing escapes alone: %20 stays, where encoding it again would give %2520.
  return text.substr(0, 7) + PercentEncode(path, "%:@!$&'()*+,;=") + fragment;
}

}  // namespace win
