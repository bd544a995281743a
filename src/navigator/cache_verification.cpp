#include "navigator/cache_verification.h"

#include <cstdint>
#include <filesystem>

#include "shell/app.h"
#include "shell/pascal.h"
#include "shell/strings.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/registry.h"

namespace navigator {

namespace {

// Puts the old prefs.js back from prefs.js0, over whatever the failed rewrite
// left, at the host path it had, so that the user's preferences stay where
// Navigator reads them. A new file made under another spelling of the name
// (the old one was "PREFS.JS") is removed first, or a name lookup would find
// it before the restored one.
void RestorePrefs(const std::filesystem::path& backup_host, const std::filesystem::path& prefs_host,
                  const std::filesystem::path& new_host) {
  std::error_code ec;
  if (!new_host.empty() && new_host != prefs_host && new_host != backup_host) {
    std::filesystem::remove(new_host, ec);
  }
  std::filesystem::rename(backup_host, prefs_host, ec);
}

// Copies prefs.js0 to a new prefs.js line by line, setting or removing the
// preference line. value 0 removes it; otherwise its digit is written over
// the character before the first ")", or the line is appended.
void RewritePrefs(const win::Env& env, const std::string& backup, const std::string& prefs,
                  const std::filesystem::path& prefs_host, int value) {
  const std::filesystem::path backup_host = env.ToHost(backup);
  win::TextFile in;
  win::TextFile out;
  int rc = in.Reset(env, backup);
  if (rc == 0) rc = out.Rewrite(env, prefs);
  if (rc != 0) {
    in.Close();
    RestorePrefs(backup_host, prefs_host, {});
    throw win::IoError(rc);
  }
  const std::filesystem::path new_host = env.ToHost(prefs);
  try {
    bool found = false;
    do {
      std::string line = in.ReadLn();
      if (shell::Pos(kCheckDocFrequencyPref, line) > 0) {
        long close = shell::Pos(")", line);
        // A line without ")" keeps its text; one that begins with ")" has no
        // character before it to replace.
        if (close > 1) line[close - 2] = static_cast<char>('0' + value);
        if (value != 0) out.WriteLn(line);
        found = true;
      } else {
        out.WriteLn(line);
      }
    } while (!in.Eof());
    if (!found && value != 0) {
      out.WriteLn(std::string(kCheckDocFrequencyPref) + ", " + shell::IntToText(value) + ");");
    }
    out.Close();
    in.Close();
  } catch (const win::IoError&) {
    try {
      out.Close();
    } catch (const win::IoError&) {
    }
    in.Close();
    RestorePrefs(backup_host, prefs_host, new_host);
    throw;
  }
}

}  // namespace

std::string PrefsPath(const std::string& bookmark_file) {
  return shell::Copy(bookmark_file, 1, shell::LastPos('\\', bookmark_file)) + "prefs.js";
}

void SetCacheVerification(shell::App& app, int mode) {
  if (app.registry == nullptr)
    throw win::RegistryError(win::FailedToSetDataText(kCheckServerValue));
  app.registry->WriteDword(kNavigatorMainKey, kCheckServerValue, static_cast<uint32_t>(mode));
  app.settings.VerifyChanged = true;

  const std::string prefs = PrefsPath(app.settings.BookmarkFile);
  if (!win::FileExists(app.env, prefs)) return;
  const int value = mode == 2 ? 2 : 0;
  const std::string backup = prefs + "0";
  const std::filesystem::path prefs_host = app.env.ToHost(prefs);
  win::DeleteFile(app.env, backup);  // there may be none
  if (win::RenameFile(app.env, prefs, backup) != win::kNoError) return;
  RewritePrefs(app.env, backup, prefs, prefs_host, value);
}

}  // namespace navigator
