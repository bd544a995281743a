#include "navigator/cache_verification.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "shell/pascal.h"
#include "shell/services.h"
#include "shell/settings.h"
#include "shell/strings.h"
#include "win/files/atomic_file.h"
#include "win/files/errors.h"
#include "win/files/files.h"
#include "win/files/input_file.h"
#include "win/paths/env.h"
#include "win/stores/registry.h"

namespace navigator {

namespace {

// A prefs.js larger than this is left as it is rather than read into memory.
constexpr int64_t kMaxPrefsBytes = 64ll << 20;

// The line end of a text's first line (CR, CR LF or LF); CR LF for a text
// that has none.
std::string_view FirstLineEnd(std::string_view text) {
  const size_t end = text.find_first_of("\r\n");
  if (end == std::string_view::npos) return "\r\n";
  if (text[end] == '\n') return "\n";
  return end + 1 < text.size() && text[end + 1] == '\n' ? "\r\n" : "\r";
}

// The new content of prefs.js: every line kept byte for byte with its own
// line end (CR, CR LF, LF or none at the end; Ctrl-Z and NUL bytes are
// ordinary bytes here), but the preference line. value 0 removes it;
// otherwise its digit is written over the character before the first ")" (the
// line keeps its line end), or the line is appended with the line end of the
// file's first line, so that an LF-only file stays one.
std::string RewrittenPrefs(const std::string& old, int value) {
  std::string out;
  out.reserve(old.size() + 64);
  bool found = false;
  size_t start = 0;
  while (start < old.size()) {
    size_t end = old.find_first_of("\r\n", start);
    size_t next = end == std::string::npos ? old.size() : end + 1;
    if (end != std::string::npos && old[end] == '\r' && next < old.size() && old[next] == '\n') {
      ++next;
    }
    std::string line = old.substr(start, (end == std::string::npos ? old.size() : end) - start);
    if (shell::Pos(kCheckDocFrequencyPref, line) > 0) {
      found = true;
      long close = shell::Pos(")", line);
      // A line without ")" keeps its text; one that begins with ")" has no
      // character before it to replace.
      if (close > 1) line[close - 2] = static_cast<char>('0' + value);
      if (value != 0) out += line + old.substr(start + line.size(), next - start - line.size());
    } else {
      out.append(old, start, next - start);
    }
    start = next;
  }
  if (!found && value != 0) {
    const std::string_view line_end = FirstLineEnd(old);
    if (!out.empty() && out.back() != '\r' && out.back() != '\n') out += line_end;
    out += std::string(kCheckDocFrequencyPref) + ", " + shell::IntToText(value) + ");";
    out += line_end;
  }
  return out;
}

// Puts content in place as prefs.js with the old file as prefs.js0. The new
// content is written whole to a temporary first; the old file then gets its
// second name (a hard link, so prefs.js is never missing; a rename where the
// host has no links), and the temporary is renamed over prefs.js. At every
// moment prefs.js is whole or prefs.js0 holds the old content.
void ReplacePrefs(const win::Env& env, const std::string& prefs, const std::string& backup,
                  const std::string& content) {
  const std::filesystem::path prefs_host = env.ToHost(prefs);
  win::AtomicFile next;
  int rc = next.Create(prefs_host, /*allow_read_only=*/true);
  // A folder that takes no new file (a profile on a read-only disk image)
  // takes no rename of prefs.js either: left as it is, nothing reported.
  if (rc == win::kAccessDenied) return;
  if (rc == win::kNoError) rc = next.Write(content);
  if (rc != win::kNoError) throw win::IoError(rc);  // prefs.js and prefs.js0 are untouched

  win::DeleteFile(env, backup);  // there may be none
  const std::filesystem::path backup_host = env.ToHost(backup);
  bool moved = false;
  // prefs.js0 is still there (it could not be deleted), or the old file
  // cannot get its second name: stop, nothing changed (the temporary goes).
  if (win::KeepAsBackup(prefs_host, backup_host, moved) != win::kNoError) return;
  if ((rc = next.Commit()) != win::kNoError) {
    if (moved) (void)win::MoveBack(backup_host, prefs_host);
    throw win::IoError(rc);
  }
}

}  // namespace

std::string PrefsPath(const std::string& bookmark_file) {
  return shell::Copy(bookmark_file, 1, shell::LastPos('\\', bookmark_file)) + "prefs.js";
}

void SetCacheVerification(shell::Services& services, const shell::Settings& settings, int mode) {
  if (services.registry == nullptr)
    throw win::RegistryError(win::FailedToSetDataText(kCheckServerValue));
  services.registry->WriteDword(kNavigatorMainKey, kCheckServerValue, static_cast<uint32_t>(mode));
  services.navigator.VerifyChanged = true;

  const std::string prefs = PrefsPath(settings.BookmarkFile);
  if (!win::FileExists(services.env, prefs)) return;
  std::string old;
  const int rc = win::ReadWholeFile(services.env.ToHost(prefs), old, kMaxPrefsBytes);
  if (rc == win::kReadFault) throw win::IoError(rc);
  // Not a regular file, locked, or too large: left as it is, like a prefs.js
  // that cannot be renamed.
  if (rc != win::kNoError) return;
  ReplacePrefs(services.env, prefs, prefs + "0", RewrittenPrefs(old, mode == 2 ? 2 : 0));
}

}  // namespace navigator
