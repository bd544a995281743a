// Speed of the disk search for Navigator's files over a drive of 100 000
// folders: the three files lie in the last folder searched, so every folder
// is entered once. Two shapes: wide (100 folders of 1000) and deep (five
// levels of ten). The baseline is `find DRIVE -type d` over the same tree,
// timed in the same iteration (the two take turns at going first); "ratio"
// is search / find.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "navigator/config_search.h"
#include "shell/app.h"
#include "support/silent_ui.h"
#include "support/temp_dir.h"
#include "win/paths/env.h"
#include "win/stores/clipboard.h"

namespace {

class SearchBenchWorld {
 public:
  SearchBenchWorld() : prefix_(temp_.path()), env_(prefix_), app_(env_, ui_, clipboard_) {
    app_.trace.SetOutput(nullptr);
    app_.ProgramDir = "C:\\SURFKEEP\\";
    std::filesystem::create_directories(env_.ToHost("C:\\SURFKEEP\\"));
    c_root_ = env_.ToHost("C:\\");
  }
  // Folders below C:\ with fanout[i] subfolders at level i; returns how many.
  long MakeTree(const std::vector<int>& fanout) { return Make(c_root_, fanout, 0); }
  // The Navigator files in the folder searched last ("~" sorts after letters).
  void PlaceNavigatorLast() {
    std::filesystem::path last = c_root_ / "~NS";
    std::filesystem::create_directories(last / "CACHE");
    std::ofstream(last / "NETSCAPE.EXE");
    std::ofstream(last / "BOOKMARK.HTM");
    std::ofstream(last / "CACHE" / "FAT.DB");
  }
  shell::App& app() { return app_; }
  const std::filesystem::path& c_root() const { return c_root_; }

 private:
  long Make(const std::filesystem::path& dir, const std::vector<int>& fanout, size_t level) {
    if (level == fanout.size()) return 0;
    long made = 0;
    for (int i = 0; i < fanout[level]; ++i) {
      std::filesystem::path sub = dir / ("D" + std::to_string(i));
      ::mkdir(sub.c_str(), 0755);
      made += 1 + Make(sub, fanout, level + 1);
    }
    return made;
  }
  testing_support::TempDir temp_{"bench"};
  std::filesystem::path prefix_;
  std::filesystem::path c_root_;
  win::Env env_;
  testing_support::SilentUi ui_{shell::IdYes};
  win::MemoryClipboard clipboard_;
  shell::App app_;
};

// Runs find DIR -type d with its output thrown away.
void FindFolders(const std::filesystem::path& dir) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::string path = dir.native();
  char find[] = "find";
  char type[] = "-type";
  char d[] = "d";
  char* argv[] = {find, path.data(), type, d, nullptr};
  pid_t child = 0;
  int status = 0;
  if (posix_spawnp(&child, "find", &actions, nullptr, argv, environ) != 0 ||
      ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::abort();
  }
  posix_spawn_file_actions_destroy(&actions);
}

template <typename F>
double SecondsOf(F f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void SearchTree(benchmark::State& state, const std::vector<int>& fanout) {
  SearchBenchWorld world;
  const long folders = world.MakeTree(fanout);
  world.PlaceNavigatorLast();
  // The drive's folder itself (C: is a link to it).
  const std::filesystem::path drive = std::filesystem::canonical(world.c_root());
  double search_s = 0;
  double find_s = 0;
  int round = 0;
  for (auto _ : state) {
    const bool find_first = ++round % 2 == 1;
    if (find_first) find_s += SecondsOf([&] { FindFolders(drive); });
    search_s +=
        SecondsOf([&] { navigator::SearchNavigatorFiles(world.app(), world.app().settings); });
    if (world.app().settings.FatPath.empty()) state.SkipWithError("the files were not found");
    if (!find_first) find_s += SecondsOf([&] { FindFolders(drive); });
  }
  const double rounds = static_cast<double>(state.iterations());
  state.counters["folders"] = static_cast<double>(folders);
  state.counters["search_ms"] = 1000 * search_s / rounds;
  state.counters["find_ms"] = 1000 * find_s / rounds;
  state.counters["ratio"] = search_s / find_s;
}

void BM_SearchWide(benchmark::State& state) { SearchTree(state, {100, 1000}); }
void BM_SearchDeep(benchmark::State& state) { SearchTree(state, {10, 10, 10, 10, 10}); }

BENCHMARK(BM_SearchWide)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_SearchDeep)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
