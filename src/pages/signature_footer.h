// The signature that ends every generated page: the program line with its
// version and description, the home page and mail address, and where newer
// copies are found.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace pages {

class OutputPage;

// The signature texts.
std::string_view VersionText();      // " 32, ver. 5.00" + the maker's notice
std::string_view DescriptionText();  // "View /Save http, gopher, ftp addressses ..."
// The signature that ends every page, in the pieces it is written in: the
// program line with the description, then the three closing blocks (the last
// closes BODY and HTML).
std::array<std::string, 4> SignatureFooterPieces();
// All pieces joined.
std::string SignatureFooter();
// Writes the pieces one by one with WriteOrFail.
void WriteSignatureFooter(OutputPage& page);

}  // namespace pages
