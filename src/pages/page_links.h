// The file addresses a generated page writes. Navigator's pages (the default)
// name files as Navigator does: links relative to the page's folder, and
// "file:///C|/..." URLs for files elsewhere. With host links (option letter q)
// every one of them is the host file URL that a browser of this computer
// opens ("file:///home/u/.local/share/surfkeep/drive_c/..."), percent-encoded,
// and the title of an untitled entry is written as nothing (kUntitledTitle
// shows as nothing in Navigator, as a box elsewhere).
#pragma once

#include <string>
#include <string_view>

namespace win {
class Env;
}  // namespace win

namespace pages {

// The title Navigator's cache index gives a cached file that is no HTML page.
inline constexpr const char* kUntitledTitle = "&#002;";

class PageLinks {
 public:
  // Navigator's links: every text as it is given.
  PageLinks() = default;
  // Host links for a page in the DOS folder page_dir (ending with a
  // backslash), whose paths env maps to the host.
  PageLinks(const win::Env& env, std::string page_dir);

  bool Host() const { return env_ != nullptr; }

  // A link to a file named relative to the page's folder ("saved.htm",
  // "DIR.H/_INDEX0a.HTM", "../saved.htm"): relative as given, or with host
  // links the host file URL of that file.
  std::string Relative(std::string_view relative) const;
  // A link to a file by its full DOS path: PathToFileUrl's "file:///C|/...",
  // or with host links the host file URL.
  std::string File(std::string_view dos_path) const;
  // An address a page copies from elsewhere (a bookmark's, a cache entry's):
  // as given, or with host links a "file:///C|/..." URL in it becomes the host
  // file URL.
  std::string Address(const std::string& address) const;

 private:
  const win::Env* env_ = nullptr;
  std::string page_dir_;
};

// Host links for a page in page_dir when host is set, else Navigator's links.
inline PageLinks LinksFor(bool host, const win::Env& env, const std::string& page_dir) {
  return host ? PageLinks(env, page_dir) : PageLinks();
}

}  // namespace pages
