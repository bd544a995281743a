/*
 * Resolves a link by splitting base and reference into components, choosing each component from
 * one side or the other, cleaning the path and joining the parts again. A filter in front decides
 * which links need this at all and answers with an empty string for those to be left alone. The
 * functions share no state and work on text only, so nothing is decoded, changed in case or looked
 * up.
 */
#include "saving/web_address.h"

#include <optional>

namespace saving {

namespace {

bool IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The five components of a URI reference; absent ones are nullopt (an empty
// query differs from none).
struct Parts {
  std::optional<std::string> scheme;
  std::optional<std::string> authority;
  std::string path;
  std::optional<std::string> query;
  std::optional<std::string> fragment;
};

// The order matters. The fragment goes before the query, since a "?" after "#" belongs to the
// fragment; both go before the authority, so that "//host?x=/a" gives the authority "host" and not
// a piece of the query.
Parts Split(std::string_view s) {
  Parts p;
  if (HasScheme(s)) {
    const size_t colon = s.find(':');
    p.scheme = std::string(s.substr(0, colon));
    s.remove_prefix(colon + 1);
  }
  if (const size_t hash = s.find('#'); hash != std::string_view::npos) {
    p.fragment = std::string(s.substr(hash + 1));
    s = s.substr(0, hash);
  }
  if (const size_t q = s.find('?'); q != std::string_view::npos) {
    p.query = std::string(s.substr(q + 1));
    s = s.substr(0, q);
  }
  if (s.substr(0, 2) == "//") {
    s.remove_prefix(2);
    const size_t slash = s.find('/');
    p.authority = std::string(s.substr(0, slash));
    s = slash == std::string_view::npos ? std::string_view() : s.substr(slash);
  }
  p.path = std::string(s);
  return p;
}

// Moves segments from in to out, and ".." takes the last one back: "/a/b/../c" becomes "/a/c".
// With out already empty nothing is taken, so "/../x" gives "/x".
std::string RemoveDotSegments(std::string_view in) {
  std::string out;
  while (!in.empty()) {
    if (in.substr(0, 3) == "../") {
      in.remove_prefix(3);
    } else if (in.substr(0, 2) == "./") {
      in.remove_prefix(2);
    } else if (in.substr(0, 3) == "/./") {
      in.remove_prefix(2);
    } else if (in == "/.") {
      in = "/";
    } else if (in.substr(0, 4) == "/../" || in == "/..") {
      in = in.size() == 3 ? std::string_view("/") : in.substr(3);
      const size_t last = out.rfind('/');
      out.erase(last == std::string::npos ? 0 : last);
    } else if (in == "." || in == "..") {
      in = {};
    } else {
      // The search skips a leading slash; otherwise n would be 0, nothing would be consumed and
      // the loop would not end.
      const size_t next = in.find('/', in[0] == '/' ? 1 : 0);
      const size_t n = next == std::string_view::npos ? in.size() : next;
      out.append(in.substr(0, n));
      in.remove_prefix(n);
    }
  }
  return out;
}

// The reference replaces what follows the base's last slash: "/docs/a.htm" with "b.gif" gives
// "/docs/b.gif".
std::string Merge(const Parts& base, const std::string& ref_path) {
  if (base.authority && base.path.empty()) return "/" + ref_path;
  const size_t last = base.path.rfind('/');
  if (last == std::string::npos) return ref_path;
  return base.path.substr(0, last + 1) + ref_path;
}

// Presence counts, not content: an empty query still writes its "?".
std::string Join(const Parts& t) {
  std::string out;
  if (t.scheme) out += *t.scheme + ":";
  if (t.authority) out += "//" + *t.authority;
  out += t.path;
  if (t.query) out += "?" + *t.query;
  if (t.fragment) out += "#" + *t.fragment;
  return out;
}

}  // namespace

bool HasScheme(std::string_view ref) {
  if (ref.empty() || !IsAlpha(ref[0])) return false;
  // A character outside the scheme set before the colon settles it: "a/b:c" stops at the slash and
  // is a relative path.
  for (size_t i = 1; i < ref.size(); ++i) {
    const char c = ref[i];
    if (c == ':') return true;
    if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return false;
}

std::string ResolveReference(std::string_view base_text, std::string_view ref_text) {
  const Parts base = Split(base_text);
  const Parts ref = Split(ref_text);
  Parts t;
  if (ref.scheme) {
    t = ref;
    t.path = RemoveDotSegments(ref.path);
  } else if (ref.authority) {
    t = ref;
    t.path = RemoveDotSegments(ref.path);
    t.scheme = base.scheme;
  } else {
    t.scheme = base.scheme;
    t.authority = base.authority;
    // With no path of its own the reference stays on the base's document: "?x=1" changes only the
    // query, and "#top" keeps the base's query too.
    if (ref.path.empty()) {
      t.path = base.path;
      t.query = ref.query ? ref.query : base.query;
    } else {
      t.path = RemoveDotSegments(ref.path[0] == '/' ? ref.path : Merge(base, ref.path));
      t.query = ref.query;
    }
  }
  // The base's fragment is never inherited.
  t.fragment = ref.fragment;
  return Join(t);
}

std::string WorkingLink(std::string_view page_url, std::string_view link) {
  // The length test keeps a lone quote from counting as a pair. An empty inner result is passed on
  // without quotes, so callers still see it as "leave the link".
  if (link.size() >= 2 && link.front() == '\'' && link.back() == '\'') {
    const std::string inner = WorkingLink(page_url, link.substr(1, link.size() - 2));
    return inner.empty() ? std::string() : "'" + inner + "'";
  }
  if (link.empty() || link[0] == '#' || HasScheme(link)) return {};
  return ResolveReference(page_url, link);
}

}  // namespace saving
