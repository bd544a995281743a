// The installer's script: SETUP.LST, the author's plain list, and SETUP.MON,
// the same lines scrambled, which the installation and the uninstall read.
#pragma once

#include <cstdint>
#include <string>

#include "setup/setup_services.h"
#include "win/files/files.h"

namespace setup {

// One byte for every character of every line. Below 32, so a character of a
// script line (a TAB, or any byte from 32 to 255: names in UTF-8 or ANSI
// such as \xc3\xa8 or \xbf) never becomes CR, LF or Ctrl-Z; 3, 4 and 19
// would turn the TAB into one of them.
inline constexpr uint8_t ScrambleKey = 0x17;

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
void CreateScript(SetupServices& services);
// Turns SETUP.LST in the current directory into SETUP.MON.
void ProcessScript(SetupServices& services);

// The built-in notice line (control 154), kept scrambled in the program.
std::string BuiltInNotice();

}  // namespace setup
