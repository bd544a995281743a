// The values one bookmark-list run works with: its own run letters and copy of
// Navigator's directory, and the paths of the bookmark file and the list file.
// They are kept apart from the settings, so a list run changes nothing that
// the other commands see.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pages/result_report.h"
#include "shell/settings.h"

namespace bookmarks {

// Results of BuildBookmarkList besides the count of listed bookmarks.
inline constexpr int32_t kInputNotFound = pages::kResultInputNotFound;
inline constexpr int32_t kOutputNotWritable = pages::kResultOutputFailed;

// The longest run-letter text and Navigator directory a list run keeps.
inline constexpr long kMaxListText = 80;
// Block size in which the bookmark file is read.
inline constexpr std::size_t kBookmarkReadBuffer = 4095;

inline constexpr const char* kBookmarkFileName = "BOOKMARK.HTM";
inline constexpr const char* kListFileName = "BOOKLIST.HTM";

// The run letters that act on the list.
struct ListLetters {
  bool H = false;      // keep http bookmarks
  bool G = false;      // keep gopher bookmarks
  bool F = false;      // keep ftp bookmarks
  bool P = false;      // keep picture bookmarks
  bool T = false;      // show page titles
  bool A = false;      // show addresses
  bool C = false;      // coloured page
  bool B = false;      // back paper
  bool Q = false;      // host links: file addresses as this computer's browsers open them
  bool Trace = false;  // "!"
};

// Argument 1 (when given) followed by the option letters, cut to 80
// characters and upper-cased.
std::string ListRunLetters(const shell::CommandLine& cmdline, std::string_view option_letters);
ListLetters ParseListLetters(std::string_view run_letters);

// Navigator's user directory as the list forms it: argument 2 as given (unless
// it is "/"), else the part of FatPath before "CACHE", else the program's
// folder; at most 80 characters, ending with a backslash when it fits.
std::string ListNavigatorDir(const std::string& program_dir, const shell::Settings& settings,
                             const shell::CommandLine& cmdline);

// BookmarkFile when it is set, else BOOKMARK.HTM in navigator_dir.
std::string BookmarkFilePath(const shell::Settings& settings, const std::string& navigator_dir);
// BOOKLIST.HTM in the program's folder.
std::string ListFilePath(const std::string& program_dir);

// One list run: its letters and paths, formed once when the command starts.
struct ListRun {
  std::string NavigatorDir;
  std::string BookmarkPath;
  std::string ListPath;
  std::string RunLetters;
  ListLetters Letters;
};

ListRun MakeListRun(const std::string& program_dir, const shell::Settings& settings,
                    const shell::CommandLine& cmdline, std::string_view option_letters);

}  // namespace bookmarks
