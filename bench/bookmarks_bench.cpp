// Speed of the bookmark list over large bookmark files: a 50 MB file of
// Navigator lines and a file that is one 10 MB line.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "bookmarks/bookmark_list.h"
#include "bookmarks/list_run.h"
#include "shell/app.h"
#include "shell/ui.h"
#include "support/silent_ui.h"
#include "support/temp_dir.h"
#include "win/paths/env.h"
#include "win/stores/clipboard.h"

namespace {

// A prefix with Navigator's folder C:\NETSCAPE\ and the program in C:\SURFKEEP\.
class BenchWorld {
 public:
  BenchWorld() : prefix_(temp_.path()), env_(prefix_), app_(env_, ui_, clipboard_) {
    app_.trace.SetOutput(nullptr);
    app_.ProgramDir = "C:\\SURFKEEP\\";
    app_.settings.FatPath = "C:\\NETSCAPE\\CACHE\\FAT.DB";
    std::filesystem::create_directories(env_.ToHost("C:\\SURFKEEP\\"));
    std::filesystem::create_directories(env_.ToHost("C:\\NETSCAPE\\"));
  }
  // The folder must already be there, since an ofstream makes none; the constructor sees to that.
  // Binary mode keeps each CR LF as given, and the stream's destructor flushes the file before the
  // caller goes on.
  void WriteBookmarks(const std::string& bytes) {
    std::ofstream out(env_.ToHost("C:\\NETSCAPE\\BOOKMARK.HTM"), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  shell::App& app() { return app_; }

 private:
  // Fields are built in this order, each from those above it: prefix_ from temp_, env_ from
  // prefix_, app_ from env_, ui_ and clipboard_. Moving app_ up would hand it objects not yet
  // constructed.
  testing_support::TempDir temp_{"bench"};
  std::filesystem::path prefix_;
  win::Env env_;
  testing_support::SilentUi ui_{shell::IdCancel};
  win::MemoryClipboard clipboard_;
  shell::App app_;
};

// Whole entries are added until the text reaches the wanted size, so the result runs slightly over
// it.
std::string NavigatorFile(size_t bytes) {
  std::string file =
      "<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n<TITLE>Bookmarks</TITLE>\r\n"
      "<H1>Bookmarks</H1>\r\n<DL><p>\r\n";
  for (long i = 0; file.size() < bytes; ++i) {
    file += "    <DT><A HREF=\"http://www.example.com/page" + std::to_string(i) +
            ".html\" ADD_DATE=\"905000000\" LAST_VISIT=\"905000001\">Page number " +
            std::to_string(i) + "</A>\r\n";
    // A folder heading with its description follows entries 0, 50, 100 and so on; it opens no
    // nested list.
    if (i % 50 == 0) file += "    <DT><H3 ADD_DATE=\"1\">Folder</H3>\r\n<DD>About it\r\n";
  }
  return file + "</DL><p>\r\n";
}

// The world, the file and the run are made once, before the timed loop, so only building the list
// is measured.
void RunList(benchmark::State& state, const std::string& file) {
  BenchWorld world;
  world.WriteBookmarks(file);
  shell::App& app = world.app();
  const bookmarks::ListRun run =
      bookmarks::MakeListRun(app.ProgramDir, app.settings, app.cmdline, "hfgtasnb");
  for (auto _ : state) {
    benchmark::DoNotOptimize(bookmarks::BuildBookmarkList(app, run));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(file.size()));
}

void BM_BookmarkList50MB(benchmark::State& state) { RunList(state, NavigatorFile(50u << 20)); }
BENCHMARK(BM_BookmarkList50MB)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_BookmarkListOne10MBLine(benchmark::State& state) {
  const std::string title(10u << 20, 't');
  // The title goes in twice, so the file has two lines of just over 10,485,760 bytes each, and the
  // throughput counts both.
  RunList(state, "<DT><A HREF=\"http://a/\">" + title + "</A>\r\n<DD>" + title + "\r\n");
}
BENCHMARK(BM_BookmarkListOne10MBLine)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
