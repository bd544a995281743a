// Fuzz target for the INI reader and writer. Each input is the text of an INI
// file (binary bytes and long lines welcome). Checks per input:
//  - reading any key runs without a crash, and a value found holds no line
//    end;
//  - after a write of Key=value into [main], reading the key gives the value,
//    and, when the key was new, every byte of the old text is still there in
//    order.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "win/stores/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string value;
  for (const char* key : {"SpaceNeed", "Def_Path", "", "a"}) {
    if (win::FindProfileValue(text, "main", key, value) && value.find('\n') != std::string::npos) {
      std::abort();
    }
  }
  const bool had_key = win::FindProfileValue(text, "main", "Key", value);
  const std::string written = win::SetProfileValue(text, "main", "Key", "value 1");
  if (!win::FindProfileValue(written, "MAIN", "key", value) || value != "value 1") std::abort();
  if (had_key) return 0;
  // The old bytes are a subsequence of the new text.
  size_t at = 0;
  for (char c : written) {
    if (at < text.size() && c == text[at]) ++at;
  }
  if (at != text.size()) std::abort();
  return 0;
}
