// Translation of the program's DOS file URLs ("file:///C|/DIR/PAGE.HTM") to
// host file URLs ("file:///home/u/.local/share/surfkeep/drive_c/DIR/PAGE.HTM"),
// for host programs that are handed a page.
#pragma once

#include <string>

namespace win {

class Env;

// True for "file:///X|" followed by nothing or by "/..." (X a drive letter).
bool IsDosFileUrl(const std::string& url);

// The host file URL of a DOS file URL: the path goes through the prefix's
// drives (case-blind), the host path is percent-encoded, a "#fragment" is
// kept. Any other text, or a URL on a drive that does not exist, is returned
// unchanged.
std::string HostFileUrl(const Env& env, const std::string& url);

// The host file URL of a DOS path (every byte of it belongs to the path, "#"
// too): its host path, resolved as far as it exists, percent-encoded. Empty
// when the drive does not exist.
std::string HostPathUrl(const Env& env, const std::string& dos_path);

// The address a host browser is given for a text: a DOS file URL becomes the
// host file URL; in a "file://" URL the bytes a URL cannot hold as they are
// (a blank of a path that came in two words) are percent-encoded, escapes
// and a "#fragment" kept; any other text is returned unchanged.
std::string HostAddress(const Env& env, const std::string& text);

}  // namespace win
