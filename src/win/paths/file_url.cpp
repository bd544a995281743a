/*
 * Turns file addresses into ones a host program can open. HostAddress sorts a text into cases and
 * passes a drive URL to HostFileUrl, which cuts off the fragment, builds a DOS path and leaves
 * mapping and encoding to HostPathUrl. An empty answer from HostPathUrl means the path has no host
 * place, and HostFileUrl then hands its input back.
 */
#include "win/paths/file_url.h"

#include <filesystem>

#include "win/paths/ascii.h"
#include "win/paths/env.h"
#include "win/paths/percent.h"

namespace win {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// prefix must be in lower case, since only the bytes of s are folded.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
  for (size_t i = 0; prefix[i] != '\0'; ++i) {
    if (i >= s.size()) return false;
    if (LowerAsciiChar(s[i]) != prefix[i]) return false;
  }
  return true;
}

// The unreserved bytes of an address besides letters and digits, and "/".
constexpr const char* kUnreserved = "-._~/";
// Those, and the bytes that a file address typed in keeps as well.
constexpr const char* kTypedKeeps = "-._~/%:@!$&'()*+,;=";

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
  // When resolving fails, the path from ToHost is used as it stands.
  if (!ec && !resolved.empty()) host = resolved;
  return "file://" + PercentEncode(host.string(), kUnreserved);
}

std::string HostAddress(const Env& env, const std::string& text) {
  if (IsDosFileUrl(text)) return HostFileUrl(env, text);
  if (!StartsWithNoCase(text, "file://")) return text;
  size_t hash = text.find('#');
  std::string path = text.substr(7, hash == std::string::npos ? std::string::npos : hash - 7);
  std::string fragment = hash == std::string::npos ? "" : text.substr(hash);
  // "%" is among the kept bytes, so a typed "%20" does not become "%2520", while a bare blank
  // becomes "%20".
  return text.substr(0, 7) + PercentEncode(path, kTypedKeeps) + fragment;
}

}  // namespace win
