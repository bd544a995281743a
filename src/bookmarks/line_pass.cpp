#include "bookmarks/line_pass.h"

#include <utility>

#include "pages/body_tags.h"
#include "shell/pascal.h"
#include "shell/strings.h"

namespace bookmarks {

using shell::Copy;
using shell::Delete;
using shell::Insert;
using shell::Pos;
using shell::PosFrom;

namespace {
constexpr std::string_view kLineEnd = "\r\n";
}  // namespace

// The address of the bookmark's anchor (the first quoted text from "<A " on)
// in its host form; the address shown after the title stays as the bookmark
// has it. upper: the line upper-cased as it was read (the edits of the title
// lie behind the anchor's address, so its position holds).
void LinePass::HostAddressIn(std::string& line, const std::string& upper) const {
  long open_quote = PosFrom("\"", line, Pos("<A ", upper));
  if (open_quote == 0) return;
  long close_quote = PosFrom("\"", line, open_quote + 1);
  if (close_quote == 0) return;
  const std::string address = Copy(line, open_quote + 1, close_quote - open_quote - 1);
  const std::string host = links_.Address(address);
  if (host == address) return;
  Delete(line, open_quote + 1, close_quote - open_quote - 1);
  Insert(host, line, open_quote + 1);
}

LinePass::LinePass(const ListLetters& letters, std::string header, PieceWriter write,
                   shell::Trace& trace, pages::PageLinks links)
    : letters_(letters),
      header_(std::move(header)),
      write_(std::move(write)),
      trace_(trace),
      links_(std::move(links)) {}

void LinePass::Take(std::string line) {
  // The marks are looked for case-blind; upper-casing keeps every position.
  const std::string upper = shell::UpperAscii(line);
  if (Pos("<A ", upper) == 0) {
    TakePlainLine(line, upper);
  } else {
    TakeBookmarkLine(line, upper);
  }
}

void LinePass::TakePlainLine(std::string& line, const std::string& upper) {
  long title_end = Pos("</TITLE>", upper);
  if (title_end > 0) {
    write_(header_);
    Insert(" * ", line, title_end);
  }
  line += kLineEnd;
  write_(line);
  if (Pos("</H1>", upper) > 0)
    write_(std::string(kLineEnd) + std::string(pages::kRule) + std::string(kLineEnd));
}

bool LinePass::Kept(const std::string& upper) const {
  bool protocol = (letters_.H && Pos("HTTP://", upper) > 0) ||
                  (letters_.G && Pos("GOPHER://", upper) > 0) ||
                  (letters_.F && Pos("FTP://", upper) > 0) || Pos("FILE://", upper) > 0;
  if (!protocol) return false;
  bool picture = Pos(".JPG", upper) > 0 || Pos(".GIF", upper) > 0;
  return !picture || letters_.P;
}

// Positions that are not found are 0 and take part in the arithmetic as they
// are; Copy, Delete and Insert clamp them the way Pascal does.
void LinePass::TakeBookmarkLine(std::string& line, const std::string& upper) {
  if (!Kept(upper)) return;
  const long anchor_end = Pos("</A>", line);
  const long tag_end = Pos("\">", line);
  if (!letters_.T) {
    // The title goes; without addresses an empty bracket stands in for it.
    Delete(line, tag_end + 2, anchor_end - tag_end - 2);
    if (!letters_.A) Insert("<b>[]</b>", line, tag_end + 2);
  }
  if (!letters_.A) {
    if (links_.Host()) HostAddressIn(line, upper);
    line += kLineEnd;
    write_(line);
    ++count_;
    return;
  }
  // The address: between the first two double quotes from the "<A " on.
  std::string address;
  long open_quote = PosFrom("\"", line, Pos("<A ", upper));
  if (open_quote > 0) {
    long close_quote = PosFrom("\"", line, open_quote + 1);
    if (close_quote > 0) address = Copy(line, open_quote + 1, close_quote - open_quote - 1);
  }
  // The "</A>" is looked for again: the line has changed since.
  Insert("<b>", line, tag_end + 2);
  std::string out = Copy(line, 1, Pos("</A>", line) - 1);
  out += "</b> ";
  if (links_.Host()) HostAddressIn(out, upper);
  write_(out);
  if (letters_.T) write_(" ...");
  address += "</A>";
  address += kLineEnd;
  write_(address);
  ++count_;
  if (letters_.Trace) trace_.Write("#");
}

}  // namespace bookmarks
