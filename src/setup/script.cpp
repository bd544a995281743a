#include "setup/script.h"

#include <cstdint>

#include "setup/boxes.h"
#include "setup/text_limit.h"
#include "shell/pascal.h"
#include "shell/strings.h"
#include "win/files/errors.h"
#include "win/files/whole_file.h"

namespace setup {

std::string ScrambleLine(std::string line) {
  for (char& c : line) c = static_cast<char>(static_cast<uint8_t>(c) ^ ScrambleKey);
  return line;
}

std::string NormalizeLine(std::string line) {
  // The comment goes first, so that blanks in front of it are trimmed as well: "+a.exe  ;main"
  // becomes "+A.EXE". A ";" in first place leaves an empty line.
  long semi = shell::Pos(";", line);
  if (semi > 0) shell::Delete(line, semi, static_cast<long>(line.size()));
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\0')) {
    line.pop_back();
  }
  return shell::UpperAscii(line);
}

std::string ReadScriptLine(win::TextFile& script) {
  // Unscrambling must come first, as ";" and blanks cannot be recognised before it.
  return NormalizeLine(ScrambleLine(script.ReadLn(kMaxText)));
}

namespace {

// A script file written whole; a failure is an unexpected file error.
void WriteScriptFile(SetupServices& services, const char* name, const std::string& bytes) {
  int r = win::WriteWholeFile(services.env, name, bytes);
  if (r != win::kNoError) throw win::IoError(r);
}

}  // namespace

void CreateScript(SetupServices& services) {
  win::Finder finder;
  win::SearchRec rec;
  if (finder.FindFirst(services.env, "*.*", win::faArchive, rec) != win::kNoError) return;
  std::string out = std::string(kScriptHeader) + "\r\n;\r\n";
  int64_t bytes = 0;
  long files = 0;
  do {
    std::string name = shell::UpperAscii(rec.Name);
    if (shell::Pos(kScriptList, name) > 0) continue;
    out += (shell::Pos(".EXE", name) > 0 ? "+" : "-") + name + "\r\n";
    bytes += rec.Size;
    ++files;
  } while (finder.FindNext(rec) == win::kNoError);
  out +=
      ";\r\n;tot.kB$=" + std::to_string(bytes / 1024) + ", files=" + std::to_string(files) + "\r\n";
  WriteScriptFile(services, kScriptList, out);
  SetupInfoBox(services, std::string("List created: ") + kScriptList);
}

void ProcessScript(SetupServices& services) {
  win::TextFile list;
  if (list.Reset(services.env, kScriptList) != win::kNoError) {
    SetupErrorBox(services, std::string("File not found: ") + kScriptList);
    return;
  }
  std::string out;
  do {
    out += ScrambleLine(list.ReadLn(kMaxText)) + "\r\n";
  } while (!list.Eof());
  list.Close();
  WriteScriptFile(services, kScriptFile, out);
  SetupInfoBox(services, std::string("List created: ") + kScriptFile);
}

std::string BuiltInNotice() {
  // "Surfkeep setup - free software" under ScrambleKey.
  static const unsigned char kNotice[] = {
      0x44, 0x62, 0x65, 0x71, 0x7c, 0x72, 0x72, 0x67, 0x37, 0x64, 0x72, 0x63, 0x62, 0x67, 0x37,
      0x3a, 0x37, 0x71, 0x65, 0x72, 0x72, 0x37, 0x64, 0x78, 0x71, 0x63, 0x60, 0x76, 0x65, 0x72};
  return ScrambleLine(std::string(reinterpret_cast<const char*>(kNotice), sizeof kNotice));
}

}  // namespace setup
