// Save steps for tests: each step runs its hook when one is set, else does
// what the program does while pages cannot be saved (cacheindex::NoSaving).
#pragma once

#include <functional>
#include <string>

#include "cacheindex/save_request.h"
#include "cacheindex/scan_run.h"

namespace testing_support {

// Each override chooses its path anew on every call: a std::function that is set takes the call,
// an empty one lets it fall through to the NoSaving member. A test therefore scripts only the
// steps it cares about, and may set or clear a hook between two calls.
class ScriptedSaving : public cacheindex::SaveRequest {
 public:
  std::function<std::string(const shell::Services&, const std::string& name)> form_local_dir;
  // local_dir: the run's LocalDir, which the step prepares.
  std::function<int(shell::Services&, cacheindex::ScanRun&, const std::string& local_dir)>
      prepare_local_dir;
  std::function<int(shell::Services&, cacheindex::ScanRun&, cacheindex::IndexTable&,
                    cacheindex::IndexLineState&)>
      save_run;
  std::function<std::string(const cacheindex::ScanRun&, int n)> result_text;
  std::function<void(shell::Services&, const std::string& letters)> build_saved_page;

  std::string FormLocalDir(const shell::Services& services, const std::string& name) override {
    return form_local_dir ? form_local_dir(services, name) : none_.FormLocalDir(services, name);
  }
  int PrepareLocalDir(shell::Services& services, cacheindex::ScanRun& run) override {
    // The hook gets whatever run.Save.LocalDir holds at this moment, so it has to be filled in
    // before this step is called.
    return prepare_local_dir ? prepare_local_dir(services, run, run.Save.LocalDir)
                             : none_.PrepareLocalDir(services, run);
  }
  int SaveRun(shell::Services& services, cacheindex::ScanRun& run, cacheindex::IndexTable& table,
              cacheindex::IndexLineState& lines) override {
    return save_run ? save_run(services, run, table, lines)
                    : none_.SaveRun(services, run, table, lines);
  }
  std::string ResultText(const cacheindex::ScanRun& run, int n) override {
    return result_text ? result_text(run, n) : none_.ResultText(run, n);
  }
  bool BuildSavedPage(shell::Services& services, const shell::CommandLine& cmdline,
                      const std::string& letters) override {
    // The hook returns nothing, so once it is set the answer is true whatever it did. cmdline
    // reaches only the NoSaving path; a hook that needs it has to capture it.
    if (!build_saved_page) return none_.BuildSavedPage(services, cmdline, letters);
    build_saved_page(services, letters);
    return true;
  }

 private:
  cacheindex::NoSaving none_;
};

}  // namespace testing_support
