// surfkeep-make-profile [--demo | --synthetic N] HOSTDIR
// Writes a Navigator user folder (CACHE/FAT.DB, cache files, bookmark.htm,
// prefs.js) into HOSTDIR on the host: the demo profile, or N generated
// entries for benchmarks.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "navfixture.h"

namespace {

int Usage() {
  std::cerr << "usage: surfkeep-make-profile [--demo | --synthetic N] HOSTDIR\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = "--demo";
  long entries = 0;
  int i = 1;
  if (i < argc && std::string(argv[i]) == "--demo") {
    ++i;
  } else if (i < argc && std::string(argv[i]) == "--synthetic") {
    mode = "--synthetic";
    if (++i >= argc) return Usage();
    char* end = nullptr;
    entries = std::strtol(argv[i], &end, 10);
    if (*argv[i] == '\0' || *end != '\0' || entries < 0 || entries > 1000000) return Usage();
    ++i;
  }
  if (i + 1 != argc || std::string(argv[i]).starts_with("--")) return Usage();
  try {
    const navfixture::Profile profile =
        mode == "--demo" ? navfixture::DemoProfile()
                         : navfixture::SyntheticProfile(static_cast<int>(entries), 12, 1);
    navfixture::WriteProfile(argv[i], profile);
    std::cout << "wrote " << profile.records.size() << " records and " << profile.cache_files.size()
              << " cache files to " << argv[i] << "\n";
  } catch (const std::exception& e) {
    std::cerr << "surfkeep-make-profile: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
