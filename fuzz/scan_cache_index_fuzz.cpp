// Fuzz target for the FAT.DB scanner. Each input is a FAT.DB; its first byte
// also picks the run letters (and a hash file's start the exact reading).
// Two checks per input:
//  - the record search, in each form this processor runs, finds exactly what
//    the step-by-step search finds, with 4096-byte blocks and with small
//    ones, on the input and on the input followed by zero bytes (the search
//    works on the buffer only while a search window, or a record's whole
//    reach, is read: as many zeros as both put all of a short input on that
//    road);
//  - the whole scan (filters, file tests, table, lines written straight into
//    the page) runs on it in a small prefix without a crash, and the table
//    stays within its 3000 entries.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "byte_source.h"
#include "cacheindex/cache_index_page.h"
#include "cacheindex/cache_scanner.h"
#include "cacheindex/index_table.h"
#include "cacheindex/record_search.h"
#include "cacheindex/scan_run.h"
#include "literal_scanner.h"
#include "pages/output_page.h"
#include "shell/app.h"
#include "shell/settings.h"
#include "support/silent_ui.h"
#include "support/temp_dir.h"
#include "win/files/binary_file.h"
#include "win/paths/env.h"
#include "win/stores/clipboard.h"

namespace {

// One prefix for the whole run: C:\NAV\CACHE holds a few cache files whose
// names the inputs may hit; FAT.DB and CACHE.HTM are written for each input.
// The prefix lies in memory (/dev/shm) where there is such a folder, so that
// the disk's work on those two files does not set the pace.
struct World {
  World()
      : temp("fuzz", testing_support::MemoryTempFolder()),
        prefix(temp.path()),
        env(prefix),
        app(env, ui, clipboard) {
    // A fatal box (a page that cannot be written) is a finding here.
    app.terminate = [](int) { std::abort(); };
    app.trace.SetOutput(nullptr);
    app.ProgramDir = "C:\\SURFKEEP\\";
    app.settings.FatPath = "C:\\NAV\\CACHE\\FAT.DB";
    std::filesystem::path cache = env.ToHost("C:\\NAV\\CACHE\\");
    std::filesystem::create_directories(cache);
    std::filesystem::create_directories(env.ToHost("C:\\SURFKEEP\\"));
    for (const char* name : {"M0ABCDEF.HTM", "M0ABCDEF", "M0000000.GIF", "M0PP2P2H.HTM"}) {
      std::ofstream(cache / name) << "<html><TITLE>fuzz page</TITLE>";
    }
  }
  testing_support::TempDir temp;
  std::filesystem::path prefix;
  win::Env env;
  testing_support::SilentUi ui;
  win::MemoryClipboard clipboard;
  shell::App app;
  cacheindex::IndexTable table;
};

// Made on first use; its prefix is removed when the run ends normally.
World& TheWorld() {
  static World world;
  return world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  // The record search against its literal form.
  const std::string padded =
      bytes +
      std::string(cacheindex::detail::kSearchWindow + cacheindex::detail::kRecordReach, '\0');
  for (const std::string* input : {&bytes, &padded}) {
    for (long block : {4096L, 1L + static_cast<long>(size % 97)}) {
      const auto literal = scan_testing::Literal(*input, block);
      for (auto form : scan_testing::RunnableForms()) {
        if (scan_testing::Fast(*input, block, form) != literal) std::abort();
      }
    }
  }

  // The whole scan.
  World& w = TheWorld();
  const uint8_t pick = size > 0 ? data[0] : 0;
  std::string letters = "hfg";
  if (pick & 1) letters += 'p';
  if (pick & 2) letters += 'l';
  if (pick & 4) letters += 't';
  if (pick & 8) letters += 'a';
  if (pick & 16) letters += 's';
  if (pick & 32) letters += 'd';
  if (pick & 64) letters += 'w';
  // The exact reading (with its fall-back to the byte search) for inputs that
  // begin like a hash file, and for some others.
  if ((pick & 128) || bytes.starts_with(std::string_view("\0\x06\x15\x61", 4))) letters += 'e';
  cacheindex::ScanRun run(w.app, w.app.settings, shell::CommandLine{}, letters);
  run.NavigatorDir = "C:\\NAV\\";
  {
    std::ofstream fat(w.env.ToHost("C:\\NAV\\CACHE\\FAT.DB"), std::ios::binary | std::ios::trunc);
    fat.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // As in the scan command, the run keeps its folder listings.
  win::Env::ListingScope listings(w.env);
  if (run.FatFile().OpenRead(w.env, "C:\\NAV\\CACHE\\FAT.DB") != 0) std::abort();
  if (!run.Flags().L && run.Page.Open("C:\\SURFKEEP\\CACHE.HTM") != 0) std::abort();
  if (!w.table.Allocate()) std::abort();
  cacheindex::IndexLineState lines;
  int count = 0;
  cacheindex::ScanCacheIndex(w.app, run, w.table, lines, count);
  run.FatFile().Close();
  if (run.Page.IsOpen()) run.Page.Close();
  if (w.table.Count() > cacheindex::IndexTable::kCapacity || count < w.table.Count()) std::abort();
  for (int i = 1; i <= w.table.Count(); ++i) {
    if (cacheindex::HasForbiddenNameChar(w.table[i].name.view())) std::abort();
  }
  // The table stays allocated for the next input (Allocate empties it).
  return 0;
}
