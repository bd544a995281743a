// Speed of a save run: "/" with followed links (run letter R) over a cache
// of HTML pages with 20 links each (10 to other pages, 10 to pictures) and
// as many pictures, through the whole request (FAT.DB scan, table, transfers,
// rewrite of every page, save index page). The index table holds 3000
// entries, so of the 3000 pages and 3000 pictures in the cache the run takes
// the first 3000 (pages and pictures alternate in FAT.DB: 1500 of each). The
// baseline is a plain copy of the same cache files in 16384-byte blocks into
// a fresh folder, timed in the same iteration; "ratio" is save / copy.
//
// Both destinations are fresh folders of their own in every iteration
// (RUNS\<n>\LOCAL.H for the save, RUNS\<n>\COPY for the copy), nothing is
// deleted until all iterations are over, and the two take turns at going
// first: neither is charged for deletions of the harness, nor always left
// the place the other one did not take. On ext4 without a journal, for one,
// a new inode is not taken from those freed in the last minutes and each
// create pays for skipping them, so there creates cost what the recent
// deletions of this and other programs make them cost. What the save itself
// deletes (each page rewrite removes its temporary file) stays its own cost,
// as in real use. On tmpfs (TMPDIR=/dev/shm) the figures show the programs
// alone.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cacheindex/scan_command.h"
#include "cacheindex/scan_run.h"
#include "navfixture.h"
#include "saving/save_pages.h"
#include "shell/app.h"
#include "shell/settings.h"
#include "support/silent_ui.h"
#include "support/temp_dir.h"
#include "win/paths/env.h"
#include "win/stores/clipboard.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPages = 3000;
constexpr int kPictures = 3000;
// Entries the index table holds.
constexpr size_t kTableEntries = 3000;

std::string PageUrl(int i) { return "http://bench.example/site/p" + std::to_string(i) + ".html"; }
std::string PictureUrl(int i) { return "http://bench.example/img/g" + std::to_string(i) + ".gif"; }

navfixture::Profile BenchProfile() {
  navfixture::Profile p;
  unsigned serial = 0;
  auto add = [&](const std::string& url, const char* type, std::string bytes) {
    navfixture::CacheRecord r;
    r.url = url;
    r.content_type = type;
    r.cache_name = navfixture::CacheNameFor(++serial, url);
    p.records.push_back(r);
    p.cache_files.push_back({r.cache_name, std::move(bytes)});
  };
  const std::string gif = navfixture::TinyGif() + std::string(2000, '\0');
  for (int i = 0; i < kPages || i < kPictures; ++i) {
    if (i < kPages) {
      std::string body = "<H1>Page " + std::to_string(i) + "</H1>\r\n";
      for (int k = 1; k <= 10; ++k) {
        body += "<P>See <A HREF=\"p" + std::to_string((i + k) % kPages) + ".html\">page " +
                std::to_string(k) + "</A> and its picture <IMG SRC=\"../img/g" +
                std::to_string((i + k) % kPictures) + ".gif\" ALT=\"picture\"> for more.\r\n";
      }
      add(PageUrl(i), "text/html", navfixture::HtmlPage("Page " + std::to_string(i), body));
    }
    if (i < kPictures) add(PictureUrl(i), "image/gif", gif);
  }
  return p;
}

struct SaveWorld {
  // with_cache: the cache of BenchProfile(), else none yet.
  explicit SaveWorld(bool with_cache = true)
      : temp("bench-save"), prefix(temp.path()), env(prefix), app(env, ui, clip) {
    app.trace.SetOutput(nullptr);
    app.terminate = [](int code) { throw shell::ProgramEnded{code}; };
    app.ProgramDir = "C:\\SURFKEEP\\";
    app.settings.FatPath = "C:\\NAV\\CACHE\\FAT.DB";
    fs::create_directories(env.ToHost("C:\\SURFKEEP\\"));
    if (with_cache) navfixture::WriteProfile(env.ToHost("C:\\NAV\\"), BenchProfile());
  }

  testing_support::TempDir temp;
  fs::path prefix;
  win::Env env;
  testing_support::SilentUi ui;
  win::MemoryClipboard clip;
  shell::App app;
};

// Copies each file into folder in 16384-byte blocks; returns the bytes.
long CopyFiles(const std::vector<fs::path>& files, const fs::path& folder) {
  fs::create_directories(folder);
  std::vector<char> buffer(16384);
  long total = 0;
  for (const fs::path& f : files) {
    int in = ::open(f.c_str(), O_RDONLY);
    int out = ::open((folder / f.filename()).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) std::abort();
    ssize_t n;
    while ((n = ::read(in, buffer.data(), buffer.size())) > 0) {
      if (::write(out, buffer.data(), static_cast<size_t>(n)) != n) std::abort();
      total += n;
    }
    ::close(in);
    ::close(out);
  }
  return total;
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

template <typename F>
std::chrono::steady_clock::duration TimeOf(F f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::steady_clock::now() - start;
}

void BM_SaveAllFollowingLinks(benchmark::State& state) {
  SaveWorld w;
  saving::SavePages saving;
  // The cache files of the entries the table holds (the first of FAT.DB);
  // the run transfers each of them but one picture that no page in the table
  // links to.
  std::vector<fs::path> files;
  const fs::path nav = w.env.ToHost("C:\\NAV\\");
  for (const auto& r : BenchProfile().records) {
    if (files.size() == kTableEntries) break;
    files.push_back(navfixture::CacheFilePath(nav, r.cache_name));
  }
  double save_s = 0;
  double copy_s = 0;
  long transferred = 0;
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string folder = "C:\\RUNS\\" + std::to_string(++run);
    fs::create_directories(w.env.ToHost(folder));
    const fs::path copy = w.env.ToHost(folder) / "COPY";
    state.ResumeTiming();
    const bool copy_first = run % 2 == 1;
    if (copy_first) copy_s += Seconds(TimeOf([&] { CopyFiles(files, copy); }));
    int result = 0;
    cacheindex::SaveOrder order;
    order.Address = "/";
    order.DirName = folder + "\\LOCAL";
    save_s += Seconds(TimeOf([&] {
      cacheindex::ScanRun scan(w.app, w.app.settings, shell::CommandLine{}, "hfgtasnblr", order);
      cacheindex::RunScan(w.app, scan, result, saving);
    }));
    if (result <= 0) std::abort();
    transferred = result;
    if (!copy_first) copy_s += Seconds(TimeOf([&] { CopyFiles(files, copy); }));
  }
  state.counters["files"] = static_cast<double>(transferred);
  state.counters["save_ms"] = 1000 * save_s / static_cast<double>(state.iterations());
  state.counters["copy_ms"] = 1000 * copy_s / static_cast<double>(state.iterations());
  state.counters["ratio"] = save_s / copy_s;
}
BENCHMARK(BM_SaveAllFollowingLinks)->Unit(benchmark::kMillisecond)->Iterations(6);

// Peak memory of saving one page that is a single line of range(0) MB,
// links to itself in it all along: the save run (scan, copy, link rewrite)
// runs in a child process, and "peak_MB" is the child's peak resident size
// above that of a child that does nothing ("idle_MB", the harness).
struct OnePageWorld : SaveWorld {
  explicit OnePageWorld(long megabytes) : SaveWorld(false) {
    navfixture::Profile p;
    navfixture::CacheRecord r;
    r.url = "http://big.example/p.html";
    r.content_type = "text/html";
    r.cache_name = navfixture::CacheNameFor(1, r.url);
    p.records.push_back(r);
    p.cache_files.push_back({r.cache_name, ""});
    navfixture::WriteProfile(env.ToHost("C:\\NAV\\"), p);
    // The page written a piece at a time: the harness holds no copy of it.
    std::ofstream page(navfixture::CacheFilePath(env.ToHost("C:\\NAV\\"), r.cache_name),
                       std::ios::binary | std::ios::trunc);
    const std::string piece = "<A HREF=\"p.html\">again</A> and some words between links. ";
    std::string block = "<HTML><BODY>";
    while (block.size() < (1 << 20)) block += piece;
    for (long i = 0; i < megabytes; ++i) page.write(block.data(), static_cast<long>(block.size()));
    page << "</BODY></HTML>";
  }
};

// The peak resident size of a child running f, in kilobytes.
template <typename F>
long ChildPeakKb(F f) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(f() ? 0 : 1);
  int status = 0;
  rusage usage{};
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    std::abort();
  }
  return usage.ru_maxrss;
}

void BM_SaveOneLinePage(benchmark::State& state) {
  OnePageWorld w(state.range(0));
  saving::SavePages saving;
  long peak_kb = 0;
  long idle_kb = 0;
  int run = 0;
  for (auto _ : state) {
    const std::string folder = "C:\\RUNS\\" + std::to_string(++run);
    fs::create_directories(w.env.ToHost(folder));
    idle_kb = ChildPeakKb([] { return true; });
    peak_kb = ChildPeakKb([&] {
      int result = 0;
      cacheindex::SaveOrder order;
      order.Address = "/";
      order.DirName = folder + "\\LOCAL";
      cacheindex::ScanRun scan(w.app, w.app.settings, shell::CommandLine{}, "hfgtasnbl", order);
      cacheindex::RunScan(w.app, scan, result, saving);
      return result == 1;
    });
    state.PauseTiming();
    fs::remove_all(w.env.ToHost(folder));
    state.ResumeTiming();
  }
  state.counters["page_MB"] = static_cast<double>(state.range(0));
  state.counters["idle_MB"] = static_cast<double>(idle_kb) / 1024;
  state.counters["peak_MB"] = static_cast<double>(peak_kb - idle_kb) / 1024;
}
BENCHMARK(BM_SaveOneLinePage)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
