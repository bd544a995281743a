#include "archive/surt.h"

#include <algorithm>
#include <vector>

#include "archive/warc_text.h"

namespace archive {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The characters a browser's address parser escapes in a path or query.
void AppendEscaped(std::string& out, std::string_view part, std::string_view set) {
  // "%" is in neither set passed here, so escapes already in the address are not escaped again.
  AppendPercentEncoded(out, part, [set](unsigned char c) {
    return c <= 0x20 || c >= 0x7F || set.find(static_cast<char>(c)) != std::string_view::npos;
  });
}

bool IsDot(std::string_view s) { return s == "." || s == "%2e"; }
bool IsDoubleDot(std::string_view s) {
  return s == ".." || s == ".%2e" || s == "%2e." || s == "%2e%2e";
}

// The path with "." and ".." segments resolved; "/" when empty.
std::string NormalPath(std::string_view path) {
  // The segments are views into path, which must outlive them.
  std::vector<std::string_view> segments;
  size_t at = 1;  // path begins with "/"
  bool last_dir = false;
  while (true) {
    const size_t end = std::min(path.find('/', at), path.size());
    const std::string_view seg = path.substr(at, end - at);
    const bool final = end == path.size();
    if (IsDoubleDot(seg)) {
      // A ".." at the root has nothing to remove and is dropped.
      if (!segments.empty()) segments.pop_back();
      last_dir = true;
    } else if (IsDot(seg)) {
      last_dir = true;
    } else {
      // Empty segments are kept, so "//a" stays "//a" and "/a/" keeps its final slash.
      segments.push_back(seg);
      last_dir = false;
    }
    if (final) break;
    at = end + 1;
  }
  std::string out;
  for (const std::string_view seg : segments) {
    out.push_back('/');
    out.append(seg);
  }
  // A path that ends in a dot segment names a folder: "/a/b/.." gives "/a/", not "/a".
  if (last_dir || out.empty()) out.push_back('/');
  return out;
}

bool HostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
}

}  // namespace

std::string SurtKey(std::string_view address) {
  std::string_view scheme;
  if (address.starts_with("http://")) {
    scheme = "http";
  } else if (address.starts_with("https://")) {
    scheme = "https";
  } else {
    return std::string(address);
  }
  std::string url(address.substr(0, scheme.size() + 3));
  std::string_view rest = address.substr(scheme.size() + 3);
  // "www", "www2", ... followed by a dot (as written, before lower-casing).
  if (rest.starts_with("www")) {
    size_t k = 3;
    while (k < rest.size() && rest[k] >= '0' && rest[k] <= '9') ++k;
    if (k < rest.size() && rest[k] == '.') rest.remove_prefix(k + 1);
  }
  url += rest;
  std::transform(url.begin(), url.end(), url.begin(), Lower);

  std::string_view u(url);
  u.remove_prefix(scheme.size() + 3);
  // Leading and trailing blanks and control bytes are no part of an address.
  while (!u.empty() && static_cast<unsigned char>(u.front()) <= 0x20) u.remove_prefix(1);
  while (!u.empty() && static_cast<unsigned char>(u.back()) <= 0x20) u.remove_suffix(1);
  std::string cleaned;
  for (const char c : u) {
    if (c == '\t' || c == '\n' || c == '\r') continue;
    // Backslashes must become slashes before the split below, or "example.com\a" would be taken as
    // one host name.
    cleaned.push_back(c == '\\' ? '/' : c);
  }
  std::string_view s(cleaned);
  // The fragment goes before the host is cut off, as it may hold "/", "?" or "@" itself.
  if (const size_t hash = s.find('#'); hash != std::string_view::npos) s = s.substr(0, hash);
  const size_t auth_end = std::min(s.find_first_of("/?"), s.size());
  std::string_view authority = s.substr(0, auth_end);
  std::string_view tail = s.substr(auth_end);
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  std::string_view host = authority;
  std::string_view port;
  if (const size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  // From here on a refusal returns the address as it came, not the half-cleaned text. Bracketed
  // IPv6 hosts end up here too, through the character test.
  if (host.empty() || host.front() == '.') return std::string(address);
  for (const char c : host) {
    if (!HostChar(c)) return std::string(address);
  }
  for (const char c : port) {
    if (c < '0' || c > '9') return std::string(address);
  }
  while (port.size() > 1 && port.front() == '0') port.remove_prefix(1);
  // The length is tested first, so stoul sees at most five digits and cannot overflow. Leading
  // zeros are gone by now: "00080" counts as "80" and is dropped as the http default.
  if (port.size() > 5 || (!port.empty() && std::stoul(std::string(port)) > 65535)) {
    return std::string(address);
  }
  if ((scheme == "http" && port == "80") || (scheme == "https" && port == "443")) port = {};

  std::string key;
  // Takes labels from the right end. A final dot yields an empty label while key is still empty,
  // so no comma follows it and "example.com." gives "com,example" too.
  for (size_t end = host.size(); end != std::string_view::npos && end > 0;) {
    const size_t dot = host.rfind('.', end - 1);
    const size_t begin = dot == std::string_view::npos ? 0 : dot + 1;
    if (!key.empty()) key.push_back(',');
    key.append(host.substr(begin, end - begin));
    if (dot == std::string_view::npos) break;
    end = dot;
  }
  if (!port.empty()) key += ":" + std::string(port);
  key.push_back(')');

  std::string_view path = tail.substr(0, std::min(tail.find('?'), tail.size()));
  std::string escaped_path;
  // The tail is empty or begins with "/" or "?", so with "/" put in for an empty path NormalPath
  // gets the leading slash it skips.
  AppendEscaped(escaped_path, path.empty() ? "/" : path, "\"#<>?`{}");
  key += NormalPath(escaped_path);

  // A bare "?" at the end adds nothing to the key.
  if (const size_t q = tail.find('?'); q != std::string_view::npos && q + 1 < tail.size()) {
    std::string query;
    AppendEscaped(query, tail.substr(q + 1), "\"#<>'");
    std::vector<std::string_view> parts;
    std::string_view qv(query);
    for (size_t at = 0;;) {
      const size_t amp = std::min(qv.find('&', at), qv.size());
      parts.push_back(qv.substr(at, amp - at));
      if (amp == qv.size()) break;
      at = amp + 1;
    }
    // Sorted as bytes, so the order of parameters does not matter: "b=2&a=1&a" becomes
    // "a&a=1&b=2". Repeated and empty parts stay.
    std::sort(parts.begin(), parts.end());
    key.push_back('?');
    for (size_t i = 0; i < parts.size(); ++i) {
      if (i > 0) key.push_back('&');
      key.append(parts[i]);
    }
  }
  return key;
}

}  // namespace archive
