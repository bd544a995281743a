// What the installer's process tests share: a prefix with the Program
// Manager stand-in serving it, its menu folders in a temporary place, and a
// listing of a folder tree to compare before and after.
#pragma once

#include <stdlib.h>
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../navigator/standin_process.h"
#include "support/run_program.h"
#include "support/test_world.h"
#include "win/paths/env.h"

namespace testing_support {

// Every entry under root: relative path -> size, or "dir" / "other".
inline std::map<std::string, std::string> Tree(const std::filesystem::path& root) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::string rel = std::filesystem::relative(it->path(), root, ec).string();
    if (it->is_symlink(ec)) {
      out[rel] = "link";
      it.disable_recursion_pending();
    } else if (it->is_directory(ec)) {
      out[rel] = "dir";
    } else if (it->is_regular_file(ec)) {
      out[rel] = std::to_string(it->file_size(ec));
    } else {
      out[rel] = "other";
    }
  }
  return out;
}

// The folders of the running processes, /proc/PID. A process that ends while
// /proc is read makes the listing fail (ESRCH), so the listing steps without
// throwing and ends at the first error: the caller polls again anyway.
inline std::vector<std::filesystem::path> ProcessFolders() {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  std::filesystem::directory_iterator it("/proc", ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.find_first_not_of("0123456789") == std::string::npos) out.push_back(it->path());
  }
  return out;
}

// The processes whose command line holds all of words.
inline std::vector<pid_t> ProcessesWith(const std::vector<std::string>& words) {
  std::vector<pid_t> out;
  for (const std::filesystem::path& folder : ProcessFolders()) {
    std::string cmdline = Slurp(folder / "cmdline");
    bool all = !cmdline.empty();
    for (const std::string& w : words) all = all && cmdline.find(w + '\0') != std::string::npos;
    if (all) out.push_back(static_cast<pid_t>(std::stoi(folder.filename().string())));
  }
  return out;
}

class SetupProcessWorld {
 public:
  SetupProcessWorld()
      : prefix(temp.path() / "prefix"), data(temp.path() / "data"), config(temp.path() / "config") {
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // The front end starts no Program Manager stand-in of its own unless a
    // test asks for it.
    ::setenv("SURFKEEP_PROGMAN_STANDIN", "", 1);
    std::filesystem::create_directories(prefix);
    win::Env layout(prefix);  // the prefix's drives and Windows folder
  }
  ~SetupProcessWorld() {
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("SURFKEEP_PROGMAN_STANDIN");
  }
  bool StartProgman() {
    progman = std::make_unique<StandinProcess>(
        SURFKEEP_PROGMAN_BIN,
        std::vector<std::string>{"--prefix", prefix.string(), "--idle-exit", "120", "--log",
                                 (temp.path() / "progman.log").string()});
    return progman->ready();
  }
  // surfkeep-setup-cli --prefix PREFIX ARGS...
  ProgramResult Cli(std::vector<std::string> args) {
    args.insert(args.begin(), {SURFKEEP_SETUP_CLI, "--prefix", prefix.string()});
    return RunProgram(temp.path(), args);
  }

  TempDir temp;
  std::filesystem::path prefix, data, config;
  std::unique_ptr<StandinProcess> progman;
};

}  // namespace testing_support
