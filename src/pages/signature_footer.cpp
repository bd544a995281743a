/*
 * Keeps the closing HTML of generated pages as one list of pieces, joined into a string or written
 * to a page, so both give the same bytes.
 */
#include "pages/signature_footer.h"

#include "pages/join.h"
#include "pages/output_page.h"

namespace pages {

// The leading blank parts it from the name before it, giving "Surfkeep 32, ver. 5.00".
std::string_view VersionText() { return " 32, ver. 5.00 - made by the Surfkeep project"; }

std::string_view DescriptionText() {
  return "View /Save http, gopher, ftp addressses from Navigator Cache.";
}

// The order matters: the FONT opened in the third piece is closed in the fourth, ahead of BODY and
// HTML.
std::array<std::string, 4> SignatureFooterPieces() {
  return {
      Join({"<b><i> Surfkeep", VersionText(), "</i></b>", "\r\n", "<br><i>", DescriptionText(),
            "</i>", "\r\n", "<p>"}),
      "<A HREF=\"http://surfkeep.example.org/\"><b> Surfkeep Home Page</b></A><br>\r\n"
      "Send e-mail to the author: "
      "<A HREF=\"mailto:surfkeep@example.org\">surfkeep@example.org</A>\r\n",
      "<p><FONT SIZE=-1>The latest version of Surfkeep can be downloaded from "
      "<A HREF=\"http://surfkeep.example.org/download/\">the Surfkeep download page</A> or "
      "<A HREF=\"ftp://ftp.example.org/pub/surfkeep/\">the Surfkeep FTP folder</A>.\r\n",
      "<br>Copies are also kept in <A HREF=\"http://mirror.example.net/surfkeep/\">the first "
      "mirror</A> and <A HREF=\"ftp://ftp.example.net/mirror/surfkeep/\">the second "
      "mirror</A>.\r\n</FONT>\r\n<p>\r\n</BODY>\r\n</HTML>\r\n",
  };
}

std::string SignatureFooter() {
  std::string out;
  for (const std::string& piece : SignatureFooterPieces()) out += piece;
  return out;
}

// Each piece is flushed before the next, so a full disk ends the program at the piece that fails.
void WriteSignatureFooter(OutputPage& page) {
  for (const std::string& piece : SignatureFooterPieces()) page.WriteOrFail(piece);
}

}  // namespace pages
