// Speed of the cache index.
//  - The scanner over a 64 MB FAT.DB in the page cache, against a loop that
//    only reads the file in 4096-byte blocks: the record search alone, and the
//    whole scan with its filters and cache file tests; and the search and the
//    block read timed in turns within each iteration, for their ratio.
//  - The whole cache index (scan, table, sort, page with titles) for 3000
//    distinct entries in each sort order, against a baseline that does the
//    same I/O and nothing else: read FAT.DB, stat every cache file, read the
//    first 4096 bytes of each, write a page of the same size; and each sort
//    order timed in turns with that baseline within each iteration, for
//    their ratio; and on a hash file of the same documents, by the byte scan
//    and by the exact reading.
//  - The records report (letter v) on the 3000 documents, against the same
//    run without it followed by a plain SHA-256 of the cache files.
//  - 10 000 existence tests of missing names in a folder of 3000 files, as
//    one command makes them (the folder listed once) and one by one.
// Each run, like the scan command, keeps the folder listings while it lasts.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cacheindex/byte_reader.h"
#include "cacheindex/cache_index_page.h"
#include "cacheindex/cache_scanner.h"
#include "cacheindex/index_table.h"
#include "cacheindex/record_pattern.h"
#include "cacheindex/save_request.h"
#include "cacheindex/scan_run.h"
#include "navfixture.h"
#include "pages/output_page.h"
#include "shell/app.h"
#include "shell/settings.h"
#include "support/silent_ui.h"
#include "support/temp_dir.h"
#include "win/files/files.h"
#include "win/paths/env.h"
#include "win/stores/clipboard.h"

namespace {

// A prefix with Navigator's folder in C:\NAV\ and the program in C:\SURFKEEP\.
struct BenchWorld {
  explicit BenchWorld(const char* tag)
      : temp(std::string("bench-") + tag), prefix(temp.path()), env(prefix), app(env, ui, clip) {
    app.trace.SetOutput(nullptr);
    app.terminate = [](int code) { throw shell::ProgramEnded{code}; };
    app.ProgramDir = "C:\\SURFKEEP\\";
    app.settings.FatPath = "C:\\NAV\\CACHE\\FAT.DB";
    std::filesystem::create_directories(env.ToHost("C:\\SURFKEEP\\"));
    std::filesystem::create_directories(env.ToHost("C:\\NAV\\CACHE\\"));
  }
  std::filesystem::path Host(const std::string& dos) const { return env.ToHost(dos); }

  testing_support::TempDir temp;
  std::filesystem::path prefix;
  win::Env env;
  testing_support::SilentUi ui;
  win::MemoryClipboard clip;
  shell::App app;
};

constexpr std::size_t kFatBytes = 64u << 20;

// The worlds are made on first use and removed when the program ends.
BenchWorld& LargeFat() {
  static BenchWorld w("fat");
  static const bool written = [] {
    navfixture::WriteLargeFatDb(w.Host("C:\\NAV\\CACHE\\FAT.DB"), kFatBytes, 1);
    return true;
  }();
  (void)written;
  return w;
}

long ReadWholeFile(BenchWorld& w) {
  win::BinaryFile f;
  if (f.OpenRead(w.env, "C:\\NAV\\CACHE\\FAT.DB") != 0) std::abort();
  std::vector<unsigned char> block(4096);
  long total = 0;
  for (long n; (n = f.Read(block.data(), 4096)) > 0;) total += n;
  f.Close();
  return total;
}

void BM_ReadFatDbBlocks(benchmark::State& state) {
  BenchWorld& w = LargeFat();
  ReadWholeFile(w);  // into the page cache
  long bytes = 0;
  for (auto _ : state) {
    bytes = ReadWholeFile(w);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}
BENCHMARK(BM_ReadFatDbBlocks)->Unit(benchmark::kMillisecond);

// The record search alone, through the same block reads: the number of
// records found. The sink goes through every record handed over and adds up
// the sizes of its name, type and address views.
long FindRecordsOnce(BenchWorld& w) {
  win::BinaryFile f;
  if (f.OpenRead(w.env, "C:\\NAV\\CACHE\\FAT.DB") != 0) std::abort();
  cacheindex::ByteReader reader([&f](unsigned char* b, long n) { return f.Read(b, n); });
  long records = 0;
  size_t view_bytes = 0;
  cacheindex::FindCacheRecords(reader, [&](std::span<const cacheindex::RecordView> found) {
    for (const cacheindex::RecordView& r : found) {
      ++records;
      view_bytes += r.name.size() + r.type.size() + r.address.size();
    }
  });
  benchmark::DoNotOptimize(view_bytes);
  f.Close();
  return records;
}

void BM_FindRecordsInFatDb(benchmark::State& state) {
  BenchWorld& w = LargeFat();
  long bytes = ReadWholeFile(w);
  long records = 0;
  for (auto _ : state) {
    records = FindRecordsOnce(w);
    benchmark::DoNotOptimize(records);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
  state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_FindRecordsInFatDb)->Unit(benchmark::kMillisecond);

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Two tasks timed in turns, one iteration each, the one that goes first
// alternating: a load that comes and goes then weighs on both alike. The
// medians of their times, in seconds.
struct InTurns {
  std::vector<double> a_s;
  std::vector<double> b_s;
  bool b_first = false;
  template <class A, class B>
  void Run(A a, B b) {
    const auto timed = [](auto task, std::vector<double>& times) {
      const auto t0 = std::chrono::steady_clock::now();
      task();
      times.push_back(Seconds(std::chrono::steady_clock::now() - t0));
    };
    if (b_first) {
      timed(b, b_s);
      timed(a, a_s);
    } else {
      timed(a, a_s);
      timed(b, b_s);
    }
    b_first = !b_first;
  }
  double A() const { return Median(a_s); }
  double B() const { return Median(b_s); }
};

// The two above in one iteration, back to back over the same file in the
// page cache, in turns. "ratio" is the median block read over the median
// search.
void BM_FindRecordsAgainstBlockRead(benchmark::State& state) {
  BenchWorld& w = LargeFat();
  ReadWholeFile(w);
  InTurns turns;
  long records = 0;
  for (auto _ : state) {
    turns.Run([&] { benchmark::DoNotOptimize(ReadWholeFile(w)); },
              [&] {
                records = FindRecordsOnce(w);
                benchmark::DoNotOptimize(records);
              });
  }
  state.counters["records"] = static_cast<double>(records);
  state.counters["read_ms"] = 1000 * turns.A();
  state.counters["search_ms"] = 1000 * turns.B();
  state.counters["ratio"] = turns.A() / turns.B();
}
BENCHMARK(BM_FindRecordsAgainstBlockRead)->Unit(benchmark::kMillisecond)->Iterations(20);

// The whole scan with the default letters: each record that passes the
// filters asks the file system for its cache file (none exist here).
void BM_ScanCacheIndexFatDb(benchmark::State& state) {
  BenchWorld& w = LargeFat();
  long bytes = ReadWholeFile(w);
  cacheindex::IndexTable table;
  for (auto _ : state) {
    cacheindex::ScanRun run(w.app, w.app.settings, shell::CommandLine{}, shell::kDefaultOptions);
    win::Env::ListingScope listings(w.env);
    if (run.FatFile().OpenRead(w.env, "C:\\NAV\\CACHE\\FAT.DB") != 0) std::abort();
    if (!table.Allocate()) std::abort();
    cacheindex::IndexLineState lines;
    int count = 0;
    cacheindex::ScanCacheIndex(w.app, run, table, lines, count);
    run.FatFile().Close();
    benchmark::DoNotOptimize(count);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}
BENCHMARK(BM_ScanCacheIndexFatDb)->Unit(benchmark::kMillisecond);

BenchWorld& Cache3000() {
  static BenchWorld w("c3000");
  static const bool written = [] {
    navfixture::WriteProfile(w.Host("C:\\NAV\\"), navfixture::SyntheticProfile(3000, 40, 5));
    return true;
  }();
  (void)written;
  return w;
}

// One cache index run as the scan command prepares it.
void RunCacheIndex(BenchWorld& w, const char* letters, int& result) {
  win::Env::ListingScope listings(w.env);
  cacheindex::ScanRun run(w.app, w.app.settings, shell::CommandLine{}, letters);
  run.FatDateText = "6/1/1998";
  if (run.FatFile().OpenRead(w.env, "C:\\NAV\\CACHE\\FAT.DB") != 0) std::abort();
  if (run.Page.Open("C:\\SURFKEEP\\CACHE.HTM") != 0) std::abort();
  cacheindex::NoSaving saving;
  cacheindex::BuildCacheIndex(w.app, run, result, saving);
}

// The same documents in a hash file laid out as the database library lays it
// out, for the exact reading beside the byte scan.
BenchWorld& Cache3000HashFile() {
  static BenchWorld w("c3000h");
  static const bool written = [] {
    navfixture::Profile p = navfixture::SyntheticProfile(3000, 40, 5);
    p.fat_options.hash_file = true;
    navfixture::WriteProfile(w.Host("C:\\NAV\\"), p);
    return true;
  }();
  (void)written;
  return w;
}

void CacheIndexRuns(benchmark::State& state, BenchWorld& w, const char* letters) {
  int result = 0;
  RunCacheIndex(w, letters, result);  // warm the page cache
  for (auto _ : state) {
    RunCacheIndex(w, letters, result);
    benchmark::DoNotOptimize(result);
  }
  if (result != 3000) state.SkipWithError("not every entry was listed");
  state.counters["entries"] = result;
}
void BM_CacheIndex3000(benchmark::State& state, const char* letters) {
  CacheIndexRuns(state, Cache3000(), letters);
}
void BM_CacheIndex3000HashFile(benchmark::State& state, const char* letters) {
  CacheIndexRuns(state, Cache3000HashFile(), letters);
}
BENCHMARK_CAPTURE(BM_CacheIndex3000HashFile, byte_scan, "hfgtasnbu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CacheIndex3000HashFile, exact, "hfgtasnbue")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CacheIndex3000, unsorted, "hfgtasnbu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CacheIndex3000, by_server, "hfgtasnb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CacheIndex3000, by_date, "hfgtasnbd")->Unit(benchmark::kMillisecond);

// The same I/O as a cache index run and nothing else: read FAT.DB, stat
// every cache file and read its first 4096 bytes, write a page of the same
// size.
class IoBaseline {
 public:
  explicit IoBaseline(BenchWorld& w) {
    int result = 0;
    RunCacheIndex(w, "hfgtasnb", result);
    page_bytes_.assign(
        static_cast<size_t>(std::filesystem::file_size(w.Host("C:\\SURFKEEP\\CACHE.HTM"))), 'x');
    fat_ = w.Host("C:\\NAV\\CACHE\\FAT.DB").string();
    // The paths the program's lookups arrive at: through the prefix's drive link.
    for (const auto& e : std::filesystem::directory_iterator(w.Host("C:\\NAV\\CACHE\\"))) {
      if (e.path().filename() != "FAT.DB") files_.push_back(e.path().string());
    }
    if (files_.empty() || files_[0].find("dosdevices/c:") == std::string::npos) std::abort();
    out_ = w.prefix.string() + "/baseline.htm";
  }
  size_t Files() const { return files_.size(); }
  void Run() {
    int fd = ::open(fat_.c_str(), O_RDONLY);
    while (::read(fd, block_.data(), block_.size()) > 0) {
    }
    ::close(fd);
    for (const std::string& f : files_) {
      struct stat st;
      ::stat(f.c_str(), &st);
      int cf = ::open(f.c_str(), O_RDONLY);
      benchmark::DoNotOptimize(::read(cf, block_.data(), block_.size()));
      ::close(cf);
    }
    int of = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(::write(of, page_bytes_.data(), page_bytes_.size()));
    ::close(of);
  }

 private:
  std::string page_bytes_;
  std::string fat_;
  std::vector<std::string> files_;
  std::string out_;
  std::vector<char> block_ = std::vector<char>(4096);
};

void BM_CacheIndex3000IoBaseline(benchmark::State& state) {
  IoBaseline baseline(Cache3000());
  for (auto _ : state) baseline.Run();
  state.counters["files"] = static_cast<double>(baseline.Files());
}
BENCHMARK(BM_CacheIndex3000IoBaseline)->Unit(benchmark::kMillisecond);

// A cache index run and the baseline in one iteration, in turns, as the
// search against the block read: "ratio" is the median run over the median
// baseline.
void BM_CacheIndex3000AgainstIo(benchmark::State& state, const char* letters) {
  BenchWorld& w = Cache3000();
  IoBaseline baseline(w);
  InTurns turns;
  int result = 0;
  for (auto _ : state) {
    turns.Run([&] { RunCacheIndex(w, letters, result); }, [&] { baseline.Run(); });
  }
  if (result != 3000) state.SkipWithError("not every entry was listed");
  state.counters["run_ms"] = 1000 * turns.A();
  state.counters["io_ms"] = 1000 * turns.B();
  state.counters["ratio"] = turns.A() / turns.B();
}
BENCHMARK_CAPTURE(BM_CacheIndex3000AgainstIo, unsorted, "hfgtasnbu")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_CacheIndex3000AgainstIo, by_server, "hfgtasnb")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_CacheIndex3000AgainstIo, by_date, "hfgtasnbd")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The records report on the 3000-document cache: a cache index run with
// letter v (cache.csv, every cache file hashed) against the same run without
// it followed by a plain SHA-256 of the same files (read whole, one digest
// each), timed in turns; "ratio" is the median of the first over the median of
// the second: what the report adds beyond the hashing it cannot do without.
class PlainHash {
 public:
  explicit PlainHash(BenchWorld& w) {
    for (const auto& e : std::filesystem::directory_iterator(w.Host("C:\\NAV\\CACHE\\"))) {
      if (e.path().filename() != "FAT.DB") files_.push_back(e.path().string());
    }
  }
  void Run() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    for (const std::string& f : files_) {
      const int fd = ::open(f.c_str(), O_RDONLY);
      EVP_MD_CTX* ctx = EVP_MD_CTX_new();
      EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr);
      for (ssize_t n; (n = ::read(fd, block_.data(), block_.size())) > 0;)
        EVP_DigestUpdate(ctx, block_.data(), static_cast<size_t>(n));
      unsigned int length = 0;
      EVP_DigestFinal_ex(ctx, digest, &length);
      EVP_MD_CTX_free(ctx);
      ::close(fd);
      benchmark::DoNotOptimize(digest[0]);
    }
  }

 private:
  std::vector<std::string> files_;
  std::vector<unsigned char> block_ = std::vector<unsigned char>(65536);
};

void BM_RecordsReport3000AgainstScanAndHash(benchmark::State& state, const char* letters) {
  BenchWorld& w = Cache3000();
  PlainHash hash(w);
  InTurns turns;
  int result = 0;
  const std::string with_report = std::string(letters) + "v";
  for (auto _ : state) {
    turns.Run([&] { RunCacheIndex(w, with_report.c_str(), result); },
              [&] {
                RunCacheIndex(w, letters, result);
                hash.Run();
              });
  }
  if (result != 3000) state.SkipWithError("not every entry was listed");
  if (!std::filesystem::exists(w.Host("C:\\SURFKEEP\\cache.csv"))) {
    state.SkipWithError("no report was written");
  }
  state.counters["report_ms"] = 1000 * turns.A();
  state.counters["scan_and_hash_ms"] = 1000 * turns.B();
  state.counters["ratio"] = turns.A() / turns.B();
}
BENCHMARK_CAPTURE(BM_RecordsReport3000AgainstScanAndHash, by_server, "hfgtasnb")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// A folder of 3000 files, and 10 000 names that are not among them.
BenchWorld& Folder3000() {
  static BenchWorld w("f3000");
  static const bool written = [] {
    for (int i = 0; i < 3000; ++i) {
      int fd = ::open(
          w.Host("C:\\NAV\\CACHE\\").append("M" + std::to_string(100000 + i) + ".HTM").c_str(),
          O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0) std::abort();
      ::close(fd);
    }
    return true;
  }();
  (void)written;
  return w;
}

// In one command the folder is listed once and each test is a probe; one by
// one (no command around them) each missing name costs a read of the folder,
// so that form makes 1000 tests only.
void BM_MissingNames(benchmark::State& state, bool one_command, int tests) {
  BenchWorld& w = Folder3000();
  std::vector<std::string> names;
  for (int i = 0; i < tests; ++i) names.push_back("C:\\NAV\\CACHE\\X" + std::to_string(i) + ".HTM");
  int found = 0;
  for (auto _ : state) {
    std::optional<win::Env::ListingScope> listings;
    if (one_command) listings.emplace(w.env);
    found = 0;
    for (const std::string& name : names) found += win::IsFileEntry(w.env, name);
    benchmark::DoNotOptimize(found);
  }
  if (found != 0) state.SkipWithError("a missing name was found");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * tests);
}
BENCHMARK_CAPTURE(BM_MissingNames, 10000_in_one_command, true, 10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MissingNames, 1000_one_by_one, false, 1000)->Unit(benchmark::kMillisecond);

// The two exchange sorts alone on a full table, refilled before each round.
void BM_Sort3000(benchmark::State& state, bool by_date) {
  navfixture::Profile profile = navfixture::SyntheticProfile(3000, 40, 5);
  cacheindex::IndexTable table;
  for (auto _ : state) {
    state.PauseTiming();
    if (!table.Allocate()) std::abort();
    int32_t date = 0;
    for (const auto& r : profile.records) {
      table.AddEntry(r.url, r.cache_name, r.content_type, (date++ * 7919) % 1000);
    }
    state.ResumeTiming();
    if (by_date) {
      table.SortByDate(table.Count());
    } else {
      table.SortByServer(table.Count());
    }
    benchmark::DoNotOptimize(table[1].date);
  }
}
BENCHMARK_CAPTURE(BM_Sort3000, by_server, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sort3000, by_date, true)->Unit(benchmark::kMillisecond);

}  // namespace
