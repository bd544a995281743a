// The signature that ends every page.
#include "pages/signature_footer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the four pieces of the footer one by one, by exact text, by prefix or by number of links,
// and then that the whole footer is these pieces joined in order.
TEST(Signature, ProgramLineDescriptionAndThreeClosingBlocks) {
  auto pieces = pages::SignatureFooterPieces();
  EXPECT_EQ(pieces[0], "<b><i> Surfkeep" + std::string(pages::VersionText()) +
                           "</i></b>\r\n<br><i>View /Save http, gopher, ftp addressses from "
                           "Navigator Cache.</i>\r\n<p>");
  // Only the first 14 characters are fixed here; what follows them may change.
  EXPECT_EQ(pages::VersionText().substr(0, 14), " 32, ver. 5.00");
  EXPECT_NE(pieces[1].find("<b> Surfkeep Home Page</b>"), std::string::npos);
  EXPECT_NE(pieces[1].find("Send e-mail to the author: "), std::string::npos);
  EXPECT_EQ(pieces[2].rfind("<p><FONT SIZE=-1>", 0), 0u);
  auto links = [](const std::string& s) {
    size_t n = 0;
    // Searching on from at + 1 counts each link once.
    for (size_t at = s.find("<A HREF="); at != std::string::npos; at = s.find("<A HREF=", at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(links(pieces[1]), 2u);  // home page and e-mail
  EXPECT_EQ(links(pieces[2]), 2u);  // where to download
  EXPECT_EQ(links(pieces[3]), 2u);  // two more places
  const std::string end = "</FONT>\r\n<p>\r\n</BODY>\r\n</HTML>\r\n";
  // Without this check a short piece would make the subtraction below wrap round, and substr would
  // throw.
  ASSERT_GE(pieces[3].size(), end.size());
  EXPECT_EQ(pieces[3].substr(pieces[3].size() - end.size()), end);
  EXPECT_EQ(pages::SignatureFooter(), pieces[0] + pieces[1] + pieces[2] + pieces[3]);
}

}  // namespace
