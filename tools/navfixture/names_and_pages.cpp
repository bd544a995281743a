// Cache file names in Navigator's style and small HTML pages.
#include <cctype>

#include "navfixture.h"

namespace navfixture {

std::string CacheNameFor(unsigned serial, std::string_view url) {
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string stamp(6, '0');
  for (int i = 5; i >= 0; --i) {
    stamp[i] = kDigits[serial % 36];
    serial /= 36;
  }
  // The extension of the last path segment, query and fragment cut off.
  std::string_view path = url;
  if (auto scheme = path.find("://"); scheme != std::string_view::npos) {
    path.remove_prefix(scheme + 3);
    const auto slash = path.find('/');
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash);
  }
  // Must precede the search for the last slash, as a query may hold slashes and dots too.
  path = path.substr(0, path.find_first_of("?#"));
  path = path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1);
  std::string suffix;
  if (auto dot = path.rfind('.'); dot != std::string_view::npos)
    for (char c : path.substr(dot + 1)) {
      if (suffix.size() == 3 || !std::isalnum(static_cast<unsigned char>(c))) break;
      suffix.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
  return "M0" + stamp + "." + suffix;
}

// Title and body go in unescaped, so the body may carry tags.
std::string HtmlPage(std::string_view title, std::string_view body) {
  std::string page = "<HTML>\r\n<HEAD>\r\n";
  if (!title.empty()) {
    page += "<TITLE>";
    page += title;
    page += "</TITLE>\r\n";
  }
  page += "</HEAD>\r\n<BODY>\r\n";
  page += body;
  page += "\r\n</BODY>\r\n</HTML>\r\n";
  return page;
}

}  // namespace navfixture
