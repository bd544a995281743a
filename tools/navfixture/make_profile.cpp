// surfkeep-make-profile [--demo | --synthetic N] HOSTDIR
// surfkeep-make-profile --communicator HOSTDIR
// surfkeep-make-profile --fat-megabytes N FILE
// Writes a Navigator user folder (CACHE/FAT.DB, cache files, bookmark.htm,
// prefs.js) into HOSTDIR on the host: the demo profile, or N generated
// entries for benchmarks; or only a FAT.DB of N megabytes. --communicator
// makes HOSTDIR a Communicator 4.x folder (a Netscape folder): the program
// file Communicator/Program/netscape.exe (an empty stand-in, for the
// configuration search to find) and the demo documents in format 5 in the
// profile Users/demo.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include "navfixture.h"

namespace {

int Usage() {
  std::cerr << "usage: surfkeep-make-profile [--demo | --synthetic N] HOSTDIR\n"
               "       surfkeep-make-profile --communicator HOSTDIR\n"
               "       surfkeep-make-profile --fat-megabytes N FILE\n";
  return 2;
}

std::optional<long> Count(const char* text, long max) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || n < 0 || n > max) return std::nullopt;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = "--demo";
  long count = 0;
  int i = 1;
  if (i < argc &&
      (std::string(argv[i]) == "--synthetic" || std::string(argv[i]) == "--fat-megabytes")) {
    mode = argv[i];
    if (++i >= argc) return Usage();
    const auto n = Count(argv[i], mode == "--synthetic" ? 1000000 : 4096);
    if (!n) return Usage();
    count = *n;
    ++i;
  } else if (i < argc &&
             (std::string(argv[i]) == "--demo" || std::string(argv[i]) == "--communicator")) {
    mode = argv[i];
    ++i;
  }
  if (i + 1 != argc || std::string(argv[i]).starts_with("--")) return Usage();
  const std::string target = argv[i];
  try {
    if (mode == "--fat-megabytes") {
      navfixture::WriteLargeFatDb(target, static_cast<std::size_t>(count) << 20, 1);
      std::cout << "wrote " << count << " MB of cache index to " << target << "\n";
      return 0;
    }
    if (mode == "--communicator") {
      const std::filesystem::path root = target;
      const std::filesystem::path program = root / "Communicator" / "Program";
      std::filesystem::create_directories(program);
      if (!std::ofstream(program / "netscape.exe"))
        throw std::runtime_error("cannot write " + (program / "netscape.exe").string());
      const navfixture::Profile profile = navfixture::CommunicatorProfile();
      navfixture::WriteProfile(root / "Users" / "demo", profile);
      std::cout << "wrote a Communicator folder to " << target << ": " << profile.records.size()
                << " records in format 5 in Users/demo, the program file in Communicator/Program\n";
      return 0;
    }
    const navfixture::Profile profile =
        mode == "--demo" ? navfixture::DemoProfile()
                         : navfixture::SyntheticProfile(static_cast<int>(count), 12, 1);
    navfixture::WriteProfile(target, profile);
    std::cout << "wrote " << profile.records.size() << " records and " << profile.cache_files.size()
              << " cache files to " << target << "\n";
  } catch (const std::exception& e) {
    std::cerr << "surfkeep-make-profile: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
