// A program world with a Navigator user folder in C:\NAV\ made by the
// profile fixture writer, and the steps the scan command takes before a run:
// the run made (letters parsed, NavigatorDir formed), FAT.DB open, the page
// open.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "cacheindex/cache_index_page.h"
#include "cacheindex/cache_scanner.h"
#include "cacheindex/index_table.h"
#include "cacheindex/save_request.h"
#include "cacheindex/scan_run.h"
#include "navfixture.h"
#include "pages/output_page.h"
#include "support/test_world.h"
#include "win/files/binary_file.h"

namespace scan_testing {

inline constexpr const char* kNavDir = "C:\\NAV\\";
inline constexpr const char* kPage = "C:\\SURFKEEP\\CACHE.HTM";

class CacheRunWorld {
 public:
  CacheRunWorld() { app.settings.FatPath = std::string(kNavDir) + "CACHE\\FAT.DB"; }

  // A record and, unless missing, its cache file holding bytes.
  void Add(const std::string& url, const std::string& name, const std::string& type = "text/html",
           const std::string& bytes = "<TITLE>Page</TITLE>", bool missing = false) {
    navfixture::CacheRecord r;
    r.url = url;
    r.cache_name = name;
    r.content_type = type;
    profile.records.push_back(r);
    if (!missing) profile.cache_files.push_back({name, bytes});
  }

  // Writes the profile, then prepares a run as the scan command does.
  void Prepare(const std::string& letters, bool open_page = true) {
    navfixture::WriteProfile(w.Host(kNavDir), profile);
    if (make_fat_db) make_fat_db(w.Host(std::string(kNavDir) + "CACHE\\FAT.DB"));
    run = std::make_unique<cacheindex::ScanRun>(app, app.settings, app.cmdline, letters);
    run->Report.File = report_file;
    ASSERT_EQ(run->NavigatorDir, kNavDir);
    ASSERT_EQ(run->FatFile().OpenRead(app.env, std::string(kNavDir) + "CACHE\\FAT.DB"), 0);
    if (open_page && !run->Flags().L) {
      ASSERT_EQ(run->Page.Open(kPage), 0);
    }
  }

  // Only the scan, into a fresh table.
  void Scan(const std::string& letters, bool open_page = true) {
    Prepare(letters, open_page);
    ASSERT_TRUE(table.Allocate());
    cacheindex::ScanCacheIndex(app, *run, table, lines, count);
    run->FatFile().Close();
    if (run->Page.IsOpen()) run->Page.Close();
  }

  // The whole cache index run on the prepared files: the page written and
  // closed, its result in count.
  void Build(const std::string& letters) {
    Prepare(letters);
    run->FatDateText = "6/30/1998";
    cacheindex::NoSaving no_saving;
    count = -255;
    cacheindex::BuildCacheIndex(app, *run, count, no_saving);
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (int i = 1; i <= table.Count(); ++i) out.push_back(table[i].name.str());
    return out;
  }
  std::string Page() const { return w.ReadFile(kPage); }

  // When set, makes FAT.DB (at its host path) in place of the profile's own.
  std::function<void(const std::filesystem::path&)> make_fat_db;
  // The records report file named for the run Prepare makes.
  std::string report_file;

  testing_support::TestWorld w;
  shell::App& app = w.app;
  // The run Prepare makes.
  std::unique_ptr<cacheindex::ScanRun> run;
  navfixture::Profile profile;
  cacheindex::IndexTable table;
  cacheindex::IndexLineState lines;
  int count = 0;
};

}  // namespace scan_testing
