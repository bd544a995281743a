#include "shell/settings.h"

#include "shell/messages.h"
#include "shell/pascal.h"
#include "shell/services.h"
#include "shell/strings.h"
#include "win/files/errors.h"
#include "win/files/files.h"

namespace shell {

namespace {

constexpr const char* kOldConfigMessage =
    "Configuration is old.\r\n\r\nPlease configure again and check options!";
constexpr const char* kWriteFailedMessage = "Unable to write configuration file";

void StripTrailing(std::string& line) {
  while (!line.empty() && (line.back() == '\0' || line.back() == '\t' || line.back() == ' ')) {
    line.pop_back();
  }
}

}  // namespace

// C:\NAV\PROG.EXE gives C:\NAV\, and a path without a backslash gives an empty string.
std::string ProgramDirFromProgramPath(const std::string& dos_program_path) {
  std::string dir = dos_program_path;
  while (!dir.empty() && dir.back() != '\\') dir.pop_back();
  return dir;
}

bool LoadSettings(Services& services, Settings& s) {
  std::string version;
  win::TextFile file;
  if (file.Reset(services.env, services.ProgramDir + kSettingsFileName) != 0) return false;
  struct Key {
    const char* key;
    std::string* value;
    long max;
  };
  const Key keys[] = {{"FAT=", &s.FatPath, 255},
                      {"RUN=", &s.NavigatorExe, 255},
                      {"BMF=", &s.BookmarkFile, 255},
                      {"OPT=", &s.OptionString, 255},
                      {"VER=", &version, 10}};
  do {
    std::string line = file.ReadLn();
    StripTrailing(line);
    for (const Key& k : keys) {
      long at = Pos(k.key, line);
      if (at > 0) *k.value = Copy(line, at + 4, k.max);
    }
  } while (!file.Eof());
  file.Close();
  if (version != kSettingsVersion) {
    InfoBox(services, kOldConfigMessage);
    s.OptionString = kDefaultOptions;
  }
  return !s.FatPath.empty() && !s.NavigatorExe.empty();
}

void SaveSettings(Services& services, Settings& s) {
  // The lines go to a temporary file of this process beside the settings
  // file, which replaces it at Close: a concurrent save or a failed write
  // never leaves a partial file under the name.
  win::TextFile file;
  if (file.Rewrite(services.env, services.ProgramDir + kSettingsFileName) != 0)
    FatalBox(services, kWriteFailedMessage);
  try {
    file.WriteLn(std::string("VER=") + kSettingsVersion);
    file.WriteLn("FAT=" + s.FatPath);
    file.WriteLn("RUN=" + s.NavigatorExe);
    file.WriteLn("BMF=" + s.BookmarkFile);
    file.WriteLn("WCP=" + services.ProgramDir);
    file.WriteLn("OPT=" + s.OptionString);
    file.Close();
  } catch (const win::IoError&) {
    file.Discard();
    FatalBox(services, kWriteFailedMessage);
  }
  s.OptionsChanged = false;
}

bool HasLetter(const Settings& settings, char letter) {
  return settings.OptionString.find(letter) != std::string::npos;
}

void SetLetter(Settings& settings, bool on, char letter) {
  std::string& opts = settings.OptionString;
  size_t at = opts.find(letter);
  if (on && at == std::string::npos) {
    opts += letter;
    settings.OptionsChanged = true;
  } else if (!on && at != std::string::npos) {
    opts.erase(at, 1);
    settings.OptionsChanged = true;
  }
}

}  // namespace shell
