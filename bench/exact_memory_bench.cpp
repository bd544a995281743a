// Peak memory of the two readers of FAT.DB on a cache index of 1 million
// records (a genuine hash file of records in formats 4 and 5; another count
// with --records=N): the byte pattern and the exact reading, each run in a
// process of its own (this program started again with --read), which reports
// its peak resident size (VmHWM) when it is done. The exact reading hands records on as it reads
// them, so its peak is to stay within twice the byte pattern's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "cacheindex/byte_reader.h"
#include "cacheindex/exact_index.h"
#include "cacheindex/record_pattern.h"
#include "navfixture.h"

extern char** environ;

namespace {

long g_records = 1000000;

// The FAT.DB of g_records documents in the temporary folder, written once.
const std::string& FatDb() {
  static const std::string path = [] {
    std::string dir = (std::filesystem::temp_directory_path() / "surfkeep-memory-XXXXXX").string();
    if (::mkdtemp(dir.data()) == nullptr) std::abort();
    std::vector<navfixture::CacheRecord> records(static_cast<std::size_t>(g_records));
    for (long i = 0; i < g_records; ++i) {
      navfixture::CacheRecord& r = records[static_cast<std::size_t>(i)];
      r.url =
          "http://www" + std::to_string(i % 97) + ".example.com/d" + std::to_string(i) + ".html";
      r.cache_name = navfixture::CacheNameFor(static_cast<unsigned>(i + 1), r.url);
      r.format = 4 + static_cast<int>(i % 2);
    }
    navfixture::FatDbOptions options;
    options.hash_file = true;
    const std::string bytes = navfixture::BuildFatDb(records, options);
    const std::string file = dir + "/FAT.DB";
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
    std::atexit([] { std::filesystem::remove_all(std::filesystem::path(FatDb()).parent_path()); });
    return file;
  }();
  return path;
}

// The child: reads the file with one reader, prints the records it met.
int ReadWith(const std::string& reader, const char* file) {
  const int fd = ::open(file, O_RDONLY);
  if (fd < 0) return 1;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return 1;
  long records = 0;
  if (reader == "pattern") {
    cacheindex::ByteReader bytes(
        [fd](unsigned char* buffer, long n) { return static_cast<long>(::read(fd, buffer, n)); });
    cacheindex::FindCacheRecords(bytes, [&](std::span<const cacheindex::RecordView> found) {
      records += static_cast<long>(found.size());
    });
  } else {
    const cacheindex::ExactIndex index = cacheindex::ReadExactIndex(
        st.st_size,
        [fd](int64_t offset, unsigned char* buffer, long count) {
          return static_cast<long>(::pread(fd, buffer, static_cast<std::size_t>(count), offset));
        },
        [&](const cacheindex::NavDocument&, std::string_view) { ++records; });
    if (!index.valid) return 1;
  }
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmHWM:")) std::printf("%ld %ld\n", records, std::atol(line.c_str() + 6));
  return 0;
}

// Runs this program with --read READER FILE; its peak resident size in MB.
double PeakOfChild(const char* reader) {
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string flag = "--read", name = reader, file = FatDb();
  char* argv[] = {self.data(), flag.data(), name.data(), file.data(), nullptr};
  int out[2];
  if (::pipe(out) != 0) std::abort();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t pid = 0;
  if (::posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  ::close(out[0]);
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    std::abort();
  long records = 0, peak_kb = 0;
  if (std::sscanf(text.c_str(), "%ld %ld", &records, &peak_kb) != 2 || records < g_records)
    std::abort();
  return static_cast<double>(peak_kb) / 1024.0;
}

void BM_PeakMemoryOfReaders(benchmark::State& state) {
  FatDb();
  double pattern = 0, exact = 0;
  for (auto _ : state) {
    pattern = PeakOfChild("pattern");
    exact = PeakOfChild("exact");
  }
  state.counters["records"] = static_cast<double>(g_records);
  state.counters["pattern_MB"] = pattern;
  state.counters["exact_MB"] = exact;
  state.counters["ratio"] = exact / pattern;
}
BENCHMARK(BM_PeakMemoryOfReaders)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--read") == 0) return ReadWith(argv[2], argv[3]);
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--records=", 10) == 0) {
      g_records = std::strtol(argv[i] + 10, nullptr, 10);
    } else {
      args.push_back(argv[i]);
    }
  }
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
