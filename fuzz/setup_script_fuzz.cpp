// Fuzz target for the installer's script reader. Each input is a SETUP.MON
// (scrambled or not, any bytes); it is read line by line with the
// repeat-until rule of the passes. Checks: no crash, every line at most 255
// characters and normalised (no trailing blank, TAB or zero byte, no a..z),
// and scrambling is its own inverse on each raw line.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "setup/script.h"
#include "support/temp_dir.h"
#include "win/files/files.h"
#include "win/paths/env.h"

namespace {

struct World {
  World() : temp("fuzz"), prefix(temp.path()), env(prefix) {}
  testing_support::TempDir temp;
  std::filesystem::path prefix;
  win::Env env;
};

World& TheWorld() {
  static World world;
  return world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = TheWorld();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(w.env.ToHost("C:\\SETUP.MON"), std::ios::binary | std::ios::trunc) << bytes;
  win::TextFile script;
  if (script.Reset(w.env, "C:\\SETUP.MON") != 0) std::abort();
  size_t lines = 0;
  do {
    std::string line = setup::ReadScriptLine(script);
    if (line.size() > 255) std::abort();
    if (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\0')) {
      std::abort();
    }
    for (char c : line) {
      if (c >= 'a' && c <= 'z') std::abort();
    }
    ++lines;
  } while (!script.Eof() && lines <= size + 1);
  if (lines > size + 1) std::abort();  // a read that never ends
  std::string raw = bytes.substr(0, 255);
  if (setup::ScrambleLine(setup::ScrambleLine(raw)) != raw) std::abort();
  return 0;
}
