// The details of one cache entry that the index pages show: the one-letter
// content type, the page title read from the cached file, the file's date, the
// server part of the address, and the two existence tests of the file system.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace shell {
class Services;
struct RunFlagSet;
}  // namespace shell
namespace win {
class Env;
}

namespace cacheindex {

// "t" for HTML, "p" plain text, "j" JPEG, "g" GIF, else the first character of
// type (empty for an empty type).
std::string ContentLetter(std::string_view type);

// The title of a cached page: empty without run letter T; "&#002;" when the
// first character of letter is not "t" (nothing with run letter Q); "[?]" when the file cannot be
// opened; else the text of the first TITLE tag within the file's first 4096 bytes (at most 91
// characters, then "..."). Writes "=" to the trace.
std::string PageTitle(shell::Services& services, const shell::RunFlagSet& flags,
                      const std::string& dos_path, std::string_view letter);
// The same for a file that opened and whose start the caller already read:
// head holds its first bytes (its first 4096 bytes or more, or all of it).
std::string PageTitleOf(shell::Services& services, const shell::RunFlagSet& flags,
                        std::string_view head, std::string_view letter);

// month/day/year of the file's date, or "??/??/????" when it is no file.
std::string FileDateText(win::Env& env, const std::string& dos_path);
// The file's packed DOS date and time, or 0 when it is no file.
int32_t FileDateOrZero(win::Env& env, const std::string& dos_path);
// Decodes a packed date stamp into month/day/year (unsigned bit fields, not
// checked).
std::string DateStampText(uint32_t stamp);

// The scheme, "://", the host and the slash after it; the whole url when it
// has no "://" past its first character or no slash after the host.
std::string ServerPart(std::string_view url);

// A file (not a folder) matches the path or pattern; hidden, system and
// read-only files count.
bool FileFound(win::Env& env, const std::string& pattern);
// A plain file or a folder matches; hidden and system entries do not count.
bool PathFound(win::Env& env, const std::string& pattern);

}  // namespace cacheindex
