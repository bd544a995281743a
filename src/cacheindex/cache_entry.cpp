#include "cacheindex/cache_entry.h"

#include <algorithm>
#include <array>

#include "pages/page_links.h"
#include "shell/run_letters.h"
#include "shell/services.h"
#include "win/files/files.h"
#include "win/paths/ascii.h"
#include "win/paths/env.h"

namespace cacheindex {

namespace {

constexpr long kTitleBlock = 4096;

bool Contains(std::string_view s, std::string_view part) {
  return s.find(part) != std::string_view::npos;
}

// The byte is the capital letter upper in either case.
bool IsChar(unsigned char c, char upper) {
  return win::UpperAsciiChar(static_cast<char>(c)) == upper;
}

// One question to the file system. A plain name (no wildcard) is looked up
// directly, which finds the same entry as the find-first service (an exact
// spelling first, else the first that differs only in case) and judges it by
// the same attributes; a pattern goes to the find-first service.
bool MatchesOnce(win::Env& env, const std::string& pattern, int mask) {
  if (pattern.find('*') == std::string::npos && pattern.find('?') == std::string::npos) {
    const std::string full = env.FullPath(pattern);
    if (full.empty() || full.back() == '\\') return false;  // no entry named
    // A file that is not a folder, whatever its attributes.
    if ((mask & win::faDirectory) == 0) return win::IsFileEntry(env, full);
    const int attr = win::GetFileAttributes(env, full);
    if (attr < 0) return false;
    const int excluded = ~mask & (win::faHidden | win::faSysFile | win::faDirectory);
    return (attr & excluded) == 0;
  }
  win::Finder finder;
  win::SearchRec rec;
  bool found = finder.FindFirst(env, pattern, mask, rec) == 0;
  finder.FindClose();
  return found;
}

}  // namespace

std::string ContentLetter(std::string_view type) {
  if (Contains(type, "html")) return "t";
  if (Contains(type, "plain")) return "p";
  if (Contains(type, "jpeg")) return "j";
  if (Contains(type, "gif")) return "g";
  return std::string(type.substr(0, 1));
}

namespace {

// The text of the first TITLE tag in the block b[1..n].
std::string TitleIn(const unsigned char* buffer, long n) {
  std::string title;
  // b[1..n] in the description's terms: b(i) is buffer[i - 1].
  auto b = [&](long i) { return buffer[static_cast<size_t>(i - 1)]; };
  long k = 0;
  for (long i = 2; i <= n - 2; ++i) {
    if (b(i - 1) == '<' && IsChar(b(i), 'T')) {
      k = i;
      break;
    }
  }
  if (k > 0 && k + 6 < n && IsChar(b(k + 1), 'I') && IsChar(b(k + 2), 'T') &&
      IsChar(b(k + 3), 'L') && IsChar(b(k + 4), 'E')) {
    long j = k + 6;
    while (j < n && j - k <= 96 && b(j) != '<' && b(j) != '>') {
      if (b(j) >= 32) title += static_cast<char>(b(j));
      ++j;
    }
    if (j - k > 96) title += "...";
  }
  return title;
}

// No title of its own: Navigator's pages write one that Navigator shows as
// nothing; pages for this computer's browsers write nothing.
std::string UntitledTitle(const shell::RunFlagSet& flags) {
  return flags.Q ? std::string() : std::string(pages::kUntitledTitle);
}

void TraceTitle(shell::Services& services, const shell::RunFlagSet& flags) {
  if (flags.Trace) services.trace.Write("=");
}

}  // namespace

std::string PageTitle(shell::Services& services, const shell::RunFlagSet& flags,
                      const std::string& dos_path, std::string_view letter) {
  if (!flags.T) return {};
  if (letter.empty() || letter[0] != 't') return UntitledTitle(flags);
  std::string title;
  win::BinaryFile file;
  if (file.OpenRead(services.env, dos_path) != 0) {
    title = "[?]";
  } else {
    std::array<unsigned char, kTitleBlock> buffer;
    long n = file.Read(buffer.data(), kTitleBlock);
    file.Close();
    if (n < 0) n = 0;
    title = TitleIn(buffer.data(), n);
  }
  TraceTitle(services, flags);
  return title;
}

std::string PageTitleOf(shell::Services& services, const shell::RunFlagSet& flags,
                        std::string_view head, std::string_view letter) {
  if (!flags.T) return {};
  if (letter.empty() || letter[0] != 't') return UntitledTitle(flags);
  const long n = static_cast<long>(std::min<size_t>(head.size(), kTitleBlock));
  std::string title = TitleIn(reinterpret_cast<const unsigned char*>(head.data()), n);
  TraceTitle(services, flags);
  return title;
}

std::string DateStampText(uint32_t stamp) {
  uint32_t year = ((stamp >> 25) & 0x7F) + 1980;
  uint32_t month = (stamp >> 21) & 0x0F;
  uint32_t day = (stamp >> 16) & 0x1F;
  return std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
}

std::string FileDateText(win::Env& env, const std::string& dos_path) {
  int64_t age = win::FileAge(env, dos_path);
  if (age < 0) return "?\?/?\?/?\?\?\?";  // four question-mark groups
  return DateStampText(static_cast<uint32_t>(age));
}

int32_t FileDateOrZero(win::Env& env, const std::string& dos_path) {
  int64_t age = win::FileAge(env, dos_path);
  return age < 0 ? 0 : static_cast<int32_t>(static_cast<uint32_t>(age));
}

std::string ServerPart(std::string_view url) {
  size_t p = url.find("://");
  if (p == std::string_view::npos || p == 0) return std::string(url);
  std::string_view rest = url.substr(p + 3, 255);
  size_t q = rest.find('/');
  if (q == std::string_view::npos) return std::string(url);
  // 1-based: the first p + q + 2 characters, with p and q counted from 1.
  return std::string(url.substr(0, (p + 1) + (q + 1) + 2));
}

bool FileFound(win::Env& env, const std::string& pattern) {
  return MatchesOnce(
      env, pattern,
      win::faReadOnly | win::faHidden | win::faSysFile | win::faVolumeID | win::faArchive);
}

bool PathFound(win::Env& env, const std::string& pattern) {
  return MatchesOnce(env, pattern, win::faDirectory);
}

}  // namespace cacheindex
