// Joins the pieces of a page text in order.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace pages {

inline std::string Join(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out.append(p);
  return out;
}

}  // namespace pages
