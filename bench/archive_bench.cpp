// The web archive export of the 3000-document cache (40 servers, the same
// synthetic profile as the cache index benchmark, FAT.DB a hash file read
// exactly), timed in turns with its floor within each iteration: the same
// cache files read and each compressed by zlib at the export's level (6) as
// a gzip member into one file. "ratio" is the median export over the median
// floor (target: at most 1.5), by the clock; "cpu_ratio" the same by the
// thread's processor time, which a shared machine's load disturbs less.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/export_cache.h"
#include "navfixture.h"
#include "shell/app.h"
#include "support/silent_ui.h"
#include "win/files/atomic_file.h"
#include "win/files/whole_file.h"
#include "win/paths/env.h"
#include "win/stores/clipboard.h"

namespace {

namespace fs = std::filesystem;

struct BenchWorld {
  BenchWorld() : prefix(MakePrefix()), env(prefix), app(env, ui, clip) {
    app.trace.SetOutput(nullptr);
    app.terminate = [](int code) { std::exit(code); };
    app.ProgramDir = "C:\\SURFKEEP\\";
    app.settings.FatPath = "C:\\NAV\\CACHE\\FAT.DB";
    fs::create_directories(env.ToHost("C:\\SURFKEEP\\"));
    profile = navfixture::SyntheticProfile(3000, 40, 5);
    profile.fat_options.hash_file = true;
    navfixture::WriteProfile(env.ToHost("C:\\NAV\\"), profile);
  }
  ~BenchWorld() {
    std::error_code ec;
    fs::remove_all(prefix, ec);
  }
  static fs::path MakePrefix() {
    std::string tmpl = (fs::temp_directory_path() / "surfkeep-bench-archive-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    return tmpl;
  }

  fs::path prefix;
  win::Env env;
  testing_support::SilentUi ui;
  win::MemoryClipboard clip;
  shell::App app;
  navfixture::Profile profile;
};

BenchWorld& World() {
  static BenchWorld w;
  return w;
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int Export(BenchWorld& w, const fs::path& out) {
  archive::ArchiveRequest request;
  request.out = out.string();
  request.exact = true;
  const archive::ArchiveResult r =
      archive::ExportCache(w.app, w.app.settings, w.app.cmdline, "hfgtasnb", request);
  if (!r.error.empty()) std::abort();
  return r.archived;
}

// The floor: every cache file read and compressed as a gzip member at level
// 6, the members written whole into one file.
size_t CompressFiles(BenchWorld& w, const fs::path& out) {
  std::string gz;
  std::string body;
  z_stream z{};
  deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  for (const navfixture::CacheFile& f : w.profile.cache_files) {
    if (!win::ReadWholeFile(w.env, "C:\\NAV\\CACHE\\" + f.name, body)) std::abort();
    deflateReset(&z);
    const size_t at = gz.size();
    const size_t room = deflateBound(&z, body.size());
    gz.resize(at + room);
    z.next_in = reinterpret_cast<Bytef*>(body.data());
    z.avail_in = static_cast<uInt>(body.size());
    z.next_out = reinterpret_cast<Bytef*>(gz.data() + at);
    z.avail_out = static_cast<uInt>(room);
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) std::abort();
    gz.resize(at + room - z.avail_out);
  }
  deflateEnd(&z);
  if (win::WriteWholeFile(out, gz) != 0) std::abort();
  return gz.size();
}

void ExportAgainstZlib(benchmark::State& state, const char* name) {
  BenchWorld& w = World();
  const fs::path out = w.prefix / name;
  const fs::path floor_out = w.prefix / "floor.gz";
  int archived = Export(w, out);  // warm the page cache
  size_t floor_bytes = CompressFiles(w, floor_out);
  std::vector<double> export_s, floor_s, export_cpu, floor_cpu;
  bool floor_first = false;
  for (auto _ : state) {
    const auto timed = [](auto task, std::vector<double>& times, std::vector<double>& cpu) {
      const double c0 = ThreadSeconds();
      const auto t0 = std::chrono::steady_clock::now();
      task();
      times.push_back(Seconds(std::chrono::steady_clock::now() - t0));
      cpu.push_back(ThreadSeconds() - c0);
    };
    const auto run_export = [&] { archived = Export(w, out); };
    const auto run_floor = [&] { floor_bytes = CompressFiles(w, floor_out); };
    if (floor_first) {
      timed(run_floor, floor_s, floor_cpu);
      timed(run_export, export_s, export_cpu);
    } else {
      timed(run_export, export_s, export_cpu);
      timed(run_floor, floor_s, floor_cpu);
    }
    floor_first = !floor_first;
  }
  if (archived != 3000) state.SkipWithError("not every document was archived");
  state.counters["documents"] = archived;
  state.counters["archive_bytes"] = static_cast<double>(fs::file_size(out));
  state.counters["zlib_bytes"] = static_cast<double>(floor_bytes);
  state.counters["export_ms"] = 1000 * Median(export_s);
  state.counters["zlib_ms"] = 1000 * Median(floor_s);
  state.counters["ratio"] = Median(export_s) / Median(floor_s);
  state.counters["cpu_ratio"] = Median(export_cpu) / Median(floor_cpu);
}
BENCHMARK_CAPTURE(ExportAgainstZlib, warc, "cache.warc.gz")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(ExportAgainstZlib, wacz, "cache.wacz")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
