/*
 * Turns file names into link addresses, in Navigator's form or, once an Env is held, as host file
 * URLs.
 */
#include "pages/page_links.h"

#include <utility>

#include "shell/strings.h"
#include "win/paths/env.h"
#include "win/paths/file_url.h"

namespace pages {

// Only env's address is kept, so env must outlive this object and its copies.
PageLinks::PageLinks(const win::Env& env, std::string page_dir)
    : env_(&env), page_dir_(std::move(page_dir)) {}

std::string PageLinks::Relative(std::string_view relative) const {
  if (!Host()) return std::string(relative);
  // From "C:\S\D\", "../saved.htm" becomes "C:\S\D\..\saved.htm", which is used unresolved if
  // FullPath gives nothing.
  std::string dos = page_dir_;
  for (char c : relative) dos += c == '/' ? '\\' : c;
  const std::string full = env_->FullPath(dos);
  return File(full.empty() ? dos : full);
}

std::string PageLinks::File(std::string_view dos_path) const {
  if (!Host()) return shell::PathToFileUrl(dos_path);
  std::string url = win::HostPathUrl(*env_, std::string(dos_path));
  // A path on no drive keeps its Navigator form.
  return url.empty() ? shell::PathToFileUrl(dos_path) : url;
}

std::string PageLinks::Address(const std::string& address) const {
  return Host() ? win::HostFileUrl(*env_, address) : address;
}

}  // namespace pages
