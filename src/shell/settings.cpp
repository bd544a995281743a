#include "shell/settings.h"

#include "shell/app.h"
#include "shell/messages.h"
#include "shell/pascal.h"
#include "shell/strings.h"
#include "win/errors.h"
#include "win/files.h"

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

std::string ProgramDirFromProgramPath(const std::string& dos_program_path) {
  std::string dir = dos_program_path;
  while (!dir.empty() && dir.back() != '\\') dir.pop_back();
  return dir;
}

bool LoadSettings(App& app) {
  Settings& s = app.settings;
  std::string version;
  win::TextFile file;
  if (file.Reset(app.env, s.ProgramDir + kSettingsFileName) != 0) return false;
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
    InfoBox(app, kOldConfigMessage);
    s.OptionString = kDefaultOptions;
  }
  return !s.FatPath.empty() && !s.NavigatorExe.empty();
}

void SaveSettings(App& app) {
  Settings& s = app.settings;
  // The lines go to a temporary file of this process beside the settings
  // file, which replaces it at Close: a concurrent save or a failed write
  // never leaves a partial file under the name.
  win::TextFile file;
  if (file.Rewrite(app.env, s.ProgramDir + kSettingsFileName) != 0)
    FatalBox(app, kWriteFailedMessage);
  try {
    file.WriteLn(std::string("VER=") + kSettingsVersion);
    file.WriteLn("FAT=" + s.FatPath);
    file.WriteLn("RUN=" + s.NavigatorExe);
    file.WriteLn("BMF=" + s.BookmarkFile);
    file.WriteLn("WCP=" + s.ProgramDir);
    file.WriteLn("OPT=" + s.OptionString);
    file.Close();
  } catch (const win::IoError&) {
    file.Discard();
    FatalBox(app, kWriteFailedMessage);
  }
  s.OptionsChanged = false;
}

bool HasLetter(const App& app, char letter) {
  return app.settings.OptionString.find(letter) != std::string::npos;
}

void SetLetter(App& app, bool on, char letter) {
  std::string& opts = app.settings.OptionString;
  size_t at = opts.find(letter);
  if (on && at == std::string::npos) {
    opts += letter;
    app.settings.OptionsChanged = true;
  } else if (!on && at != std::string::npos) {
    opts.erase(at, 1);
    app.settings.OptionsChanged = true;
  }
}

void ParseRunLetters(App& app, const std::string& letters) {
  Settings& s = app.settings;
  std::string run = letters;
  if (app.cmdline.Given(1)) run = app.cmdline.Arg(1) + run;
  s.RunLetters = UpperAscii(run);
  auto has = [&](char c) { return s.RunLetters.find(c) != std::string::npos; };
  RunFlagSet& f = s.RunFlags;
  f.P = has('P');
  f.O = has('O');
  f.L = has('L');
  f.R = has('R');
  f.Trace = has('!');
  f.T = has('T');
  f.A = has('A');
  f.S = has('S');
  f.W = has('W');
  f.C = has('C');
  f.B = has('B');
  f.M = has('M');
  f.J = has('J');
  f.K = has('K');
  f.E = has('E');
  f.Q = has('Q');
  f.V = has('V');
  if (f.J) f.O = true;
  s.TraceMode = f.Trace;
  s.SortMode = has('D') ? 2 : has('U') ? 0 : 1;
  app.save.KeepExistingFiles = false;
}

void FormNavigatorDir(App& app) {
  Settings& s = app.settings;
  if (app.cmdline.Given(2) && app.cmdline.Arg(2) != "/") {
    s.NavigatorDir = UpperAscii(app.cmdline.Arg(2));
  } else {
    s.NavigatorDir = s.ProgramDir;
    if (!s.FatPath.empty()) {
      long at = Pos("CACHE", UpperAscii(s.FatPath));
      s.NavigatorDir = at > 0 ? Copy(s.FatPath, 1, at - 1) : std::string();
    }
  }
  if (s.NavigatorDir.empty() || s.NavigatorDir.back() != '\\') s.NavigatorDir += '\\';
}

}  // namespace shell
