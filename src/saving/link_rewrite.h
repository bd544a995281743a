// The link rewriting of one saved page as a function over bytes: the page is
// read in chunks of at most 255 characters, the link attributes SRC=, HREF=
// and BACKGROUND= are found by a plain text scan in any letter case, each link
// is made absolute against the page's own URL and offered to the caller, and
// the page's web address is added as one line near its end.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace saving {

// The parts of a page's URL that its links are resolved against.
struct PageAddress {
  std::string url;
  // The URL before its last "/" (the whole URL when it has no path).
  std::string page_path;
  // The scheme, "//" and the host: up to the first "/" after the "//".
  std::string server;
};
PageAddress PageAddressOf(std::string_view url);

// A link made absolute by the page's address: "://" anywhere keeps it; "/" is
// server-relative; "../../", "../" and "./" go up two, one or no levels (never
// above the server); anything else is relative to the page path.
std::string ResolveLink(std::string_view link, const PageAddress& address);

// The value of an attribute whose "=" ends just before position p (1-based)
// of text: a double-quoted value up to the next double quote, else up to the
// end character and then before its first blank; leading blanks removed.
// start is where the value begins in text; text is empty when there is none.
struct LinkValue {
  long start = 0;
  std::string text;
};
LinkValue ExtractLinkValue(std::string_view text, long p, char end);

// Reads the page in chunks: a line without its CR and LF bytes, cut after a
// ">" once it passes 200 characters and hard at 255. Every other byte, NUL
// and Ctrl-Z included, is kept. The chunk is normalised: blanks after "=" go,
// and one blank in "SRC =" and "HREF =".
class ChunkReader {
 public:
  explicit ChunkReader(std::string_view bytes) : bytes_(bytes) {}
  std::string Next();
  // The same into chunk, whose storage is used again.
  void Next(std::string& chunk);
  bool AtEnd() const { return at_ >= bytes_.size(); }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

// What becomes of one link.
struct LinkChange {
  enum Kind {
    kKeep,     // stays as it is
    kLocal,    // replaced by a local file name (an HREF also gets the "*" mark)
    kReplace,  // replaced by another text (no mark)
  };
  Kind kind = kKeep;
  std::string text;
};
// Asked for every link found: the link text as written and its resolved URL.
using LinkDecision =
    std::function<LinkChange(const std::string& link, const std::string& resolved)>;

// A local file name written as a link to it: letters, digits and the
// characters - . _ ~ ! $ ' ( ) + @ stand as they are; every other byte (a
// "%", "#", "&", a blank, a control or high byte) is written as a %XX escape,
// which a browser turns back into that byte, so that the link finds the file.
std::string LocalNameLink(std::string_view name);

// The address line added to every rewritten page: a visible "reload" link
// (run letter A) or a hidden comment.
std::string AddressLine(std::string_view url, bool reload_link);

// Rewrites a whole page. Lines holding "BASE HREF" become empty; the address
// line is written before the chunk holding "</BODY>" or "</HTML>", else
// before the last chunk; every chunk ends in CR LF. An empty page gives the
// address line and one empty line.
std::string RewritePageLinks(std::string_view page, const PageAddress& address, bool reload_link,
                             const LinkDecision& decide);

}  // namespace saving
