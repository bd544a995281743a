// The installer's script: SETUP.LST, the author's plain list, and SETUP.MON,
// the same lines scrambled, which the installation and the uninstall read.
#pragma once

#include <cstdint>
#include <string>

#include "setup/setup_app.h"
#include "win/files.h"

namespace setup {

// One byte for every character of every line. Its top bit is set, so a
// printable character (32 to 126) or a TAB never becomes CR, LF or Ctrl-Z.
inline constexpr uint8_t ScrambleKey = 0xA5;

inline constexpr const char* kScriptList = "SETUP.LST";
inline constexpr const char* kScriptFile = "SETUP.MON";
inline constexpr const char* kScriptHeader =
    "; += copy& make icon, -= copy, .= no copy, ==copy WinDir, !=delete, >=run, \\=dir";

// Each character exclusive-or ScrambleKey; applied twice it gives the line back.
std::string ScrambleLine(std::string line);
// Comment cut at the first ";", trailing blanks, TABs and zero bytes dropped,
// a to z in capitals.
std::string NormalizeLine(std::string line);
// The next line of an open SETUP.MON (at most 255 characters, the rest of a
// longer line skipped), unscrambled and normalised.
std::string ReadScriptLine(win::TextFile& script);

// Writes SETUP.LST in the current directory from the files found there.
void CreateScript(SetupApp& app);
// Turns SETUP.LST in the current directory into SETUP.MON.
void ProcessScript(SetupApp& app);

// The built-in notice line (control 154), kept scrambled in the program.
std::string BuiltInNotice();

}  // namespace setup
