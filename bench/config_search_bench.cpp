// Speed of the disk search for Navigator's files over a drive of 100 000
// folders: the three files lie in the last folder searched, so every folder
// is entered once. Two shapes: wide (100 folders of 1000) and deep (five
// levels of ten).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "navigator/config_search.h"
#include "shell/app.h"
#include "support/silent_ui.h"
#include "win/clipboard.h"
#include "win/env.h"

namespace {

class SearchBenchWorld {
 public:
  SearchBenchWorld() : prefix_(MakeTempDir()), env_(prefix_), app_(env_, ui_, clipboard_) {
    app_.trace.SetOutput(nullptr);
    app_.settings.ProgramDir = "C:\\SURFKEEP\\";
    std::filesystem::create_directories(env_.ToHost("C:\\SURFKEEP\\"));
    c_root_ = env_.ToHost("C:\\");
  }
  ~SearchBenchWorld() {
    std::error_code ec;
    std::filesystem::remove_all(prefix_, ec);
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
  static std::filesystem::path MakeTempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "surfkeep-bench-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return tmpl;
  }
  std::filesystem::path prefix_;
  std::filesystem::path c_root_;
  win::Env env_;
  testing_support::SilentUi ui_{shell::IdYes};
  win::MemoryClipboard clipboard_;
  shell::App app_;
};

void SearchTree(benchmark::State& state, const std::vector<int>& fanout) {
  SearchBenchWorld world;
  const long folders = world.MakeTree(fanout);
  world.PlaceNavigatorLast();
  for (auto _ : state) {
    navigator::SearchNavigatorFiles(world.app());
    if (world.app().settings.FatPath.empty()) state.SkipWithError("the files were not found");
  }
  state.counters["folders"] = static_cast<double>(folders);
  state.counters["folders/s"] = benchmark::Counter(static_cast<double>(folders),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SearchWide(benchmark::State& state) { SearchTree(state, {100, 1000}); }
void BM_SearchDeep(benchmark::State& state) { SearchTree(state, {10, 10, 10, 10, 10}); }

BENCHMARK(BM_SearchWide)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SearchDeep)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
