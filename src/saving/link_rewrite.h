// The link rewriting of one saved page as a function over bytes: the page is
// read in chunks of at most 255 characters, the link attributes SRC=, HREF=
// and BACKGROUND= are found by a plain text scan in any letter case, each link
// is made absolute against the page's own URL and offered to the caller, and
// the page's web address is added as one line near its end.
#pragma once

#include <functional>
#include <memory>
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
//
// The page is a text in memory, or it is read block by block from a source
// as the chunks need it: then the reader holds one block and what is left of
// the one before it, whatever the page's size.
class ChunkReader {
 public:
  // Reads up to count bytes into buffer: how many it read, fewer than count
  // only at the end of the page (0 there). A read error is the source's to
  // raise.
  using ReadBlock = std::function<long(char* buffer, long count)>;
  // How many bytes a source is asked for at a time.
  static constexpr long kBlockSize = 16384;

  explicit ChunkReader(std::string_view bytes) : bytes_(bytes) {}
  explicit ChunkReader(ReadBlock read);
  std::string Next();
  // The same into chunk, whose storage is used again.
  void Next(std::string& chunk);
  // No byte left (a source is asked for more first when its block is used up).
  bool AtEnd();

 private:
  // Makes at least want bytes of the page stand in bytes_ after at_, or all
  // that is left of it; false when none is left.
  bool Have(size_t want);

  // The most bytes a chunk looks ahead at: what is left of a block when the
  // next one is read.
  static constexpr size_t kKeptMax = 256;

  std::string_view bytes_;
  size_t at_ = 0;
  ReadBlock read_;
  std::unique_ptr<char[]> block_;  // a source's bytes, bytes_ views them
  bool source_done_ = true;        // the source gave its last byte (none for a text)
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

// Rewrites a page. Lines holding "BASE HREF" become empty; the address
// line is written before the chunk holding "</BODY>" or "</HTML>", else
// before the last chunk; every chunk ends in CR LF. An empty page gives the
// address line and one empty line.
std::string RewritePageLinks(std::string_view page, const PageAddress& address, bool reload_link,
                             const LinkDecision& decide);
// The same for a page read by reader, the rewritten bytes handed to write a
// piece at a time (pieces of about ChunkReader::kBlockSize): memory stays
// within a few blocks whatever the page's size.
using WriteBlock = std::function<void(std::string_view bytes)>;
void RewritePageLinks(ChunkReader& reader, const PageAddress& address, bool reload_link,
                      const LinkDecision& decide, const WriteBlock& write);

}  // namespace saving
