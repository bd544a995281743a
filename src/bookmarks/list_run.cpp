#include "bookmarks/list_run.h"

#include <algorithm>

#include "shell/pascal.h"
#include "shell/strings.h"

namespace bookmarks {

namespace {
// Navigator's folder plus "BOOKMARK.HTM" always fits; the cut is kept so that a
// longer folder could never make a longer path.
constexpr long kMaxBookmarkPath = 92;
}  // namespace

std::string ListRunLetters(const shell::CommandLine& cmdline, std::string_view option_letters) {
  std::string letters(option_letters);
  if (cmdline.Given(1)) letters = cmdline.Arg(1) + letters;
  return shell::UpperAscii(shell::Copy(letters, 1, kMaxListText));
}

ListLetters ParseListLetters(std::string_view run_letters) {
  auto has = [&](char c) { return run_letters.find(c) != std::string_view::npos; };
  ListLetters l;
  l.H = has('H');
  l.G = has('G');
  l.F = has('F');
  l.P = has('P');
  l.T = has('T');
  l.A = has('A');
  l.C = has('C');
  l.B = has('B');
  l.Q = has('Q');
  l.Trace = has('!');
  return l;
}

std::string ListNavigatorDir(const std::string& program_dir, const shell::Settings& settings,
                             const shell::CommandLine& cmdline) {
  std::string dir;
  if (cmdline.Given(2) && cmdline.Arg(2) != "/") {
    dir = shell::Copy(cmdline.Arg(2), 1, kMaxListText);
  } else {
    // The program's own file name cut to 80 characters and then back to its
    // last backslash: the same as cutting its folder.
    dir = shell::Copy(program_dir, 1, kMaxListText);
    while (!dir.empty() && dir.back() != '\\') dir.pop_back();
    if (!settings.FatPath.empty()) {
      long at = shell::Pos("CACHE", shell::UpperAscii(settings.FatPath));
      dir =
          at > 0 ? shell::Copy(settings.FatPath, 1, std::min(at - 1, kMaxListText)) : std::string();
    }
  }
  // An empty text becomes a single backslash.
  if (dir.empty() || (dir.back() != '\\' && static_cast<long>(dir.size()) < kMaxListText)) {
    dir += '\\';
  }
  return dir;
}

std::string BookmarkFilePath(const shell::Settings& settings, const std::string& navigator_dir) {
  if (!settings.BookmarkFile.empty()) return settings.BookmarkFile;
  return shell::Copy(navigator_dir + kBookmarkFileName, 1, kMaxBookmarkPath);
}

std::string ListFilePath(const std::string& program_dir) { return program_dir + kListFileName; }

ListRun MakeListRun(const std::string& program_dir, const shell::Settings& settings,
                    const shell::CommandLine& cmdline, std::string_view option_letters) {
  ListRun run;
  run.NavigatorDir = ListNavigatorDir(program_dir, settings, cmdline);
  run.BookmarkPath = BookmarkFilePath(settings, run.NavigatorDir);
  run.ListPath = ListFilePath(program_dir);
  run.RunLetters = ListRunLetters(cmdline, option_letters);
  run.Letters = ParseListLetters(run.RunLetters);
  return run;
}

}  // namespace bookmarks
