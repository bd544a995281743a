// Private profile (INI) files with the semantics of the Windows calls: names
// of sections and keys compare case-blind, the first section of a name and
// the first line of a key count, values are cut to the caller's buffer, and a
// write changes one line and keeps every other byte of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace win {

class Env;

// The value of key in section, or def when the file, the section or the key is
// missing; at most size - 1 characters (a size of 0 gives an empty text).
std::string GetPrivateProfileString(const Env& env, const std::string& section,
                                    const std::string& key, const std::string& def, size_t size,
                                    const std::string& file);

// The value's leading decimal digits as a 16-bit number (70000 gives 4464), 0
// when it has none; def only when the key is missing.
uint16_t GetPrivateProfileInt(const Env& env, const std::string& section, const std::string& key,
                              int def, const std::string& file);

// Sets key=value in section: the key's first line is replaced, a new key goes
// after the section's last non-blank line, a new section is appended at the
// end, a missing file is created. The file is written whole or not at all.
// False when it cannot be read or written.
bool WritePrivateProfileString(const Env& env, const std::string& section, const std::string& key,
                               const std::string& value, const std::string& file);

// The text-level work, apart from the file: the value of key in the text of
// an INI file (no value when it is missing), and the text after a write.
bool FindProfileValue(const std::string& text, const std::string& section, const std::string& key,
                      std::string& value);
std::string SetProfileValue(const std::string& text, const std::string& section,
                            const std::string& key, const std::string& value);

}  // namespace win
