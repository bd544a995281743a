// Save steps for tests: each step runs its hook when one is set, else does
// what the program does while pages cannot be saved (cacheindex::NoSaving).
#pragma once

#include <functional>
#include <string>

#include "cacheindex/save_request.h"

namespace testing_support {

// Lets a test replace single save steps and leave the rest at their NoSaving behaviour. Each
// override checks its own hook at the time of the call, so hooks can be set, changed or cleared
// between calls, and one hook does not affect another step.
class ScriptedSaving : public cacheindex::SaveRequest {
 public:
  std::function<std::string(const shell::App&, const std::string& name)> form_local_dir;
  std::function<int(shell::App&, const std::string& local_dir)> prepare_local_dir;
  // The table and line state arrive by reference, so a hook can change what the caller goes on to
  // use.
  std::function<int(shell::App&, cacheindex::IndexTable&, cacheindex::IndexLineState&)> save_run;
  std::function<std::string(const shell::App&, int n)> result_text;
  std::function<void(shell::App&, const std::string& letters)> build_saved_page;

  std::string FormLocalDir(const shell::App& app, const std::string& name) override {
    return form_local_dir ? form_local_dir(app, name) : none_.FormLocalDir(app, name);
  }
  int PrepareLocalDir(shell::App& app, const std::string& local_dir) override {
    return prepare_local_dir ? prepare_local_dir(app, local_dir)
                             : none_.PrepareLocalDir(app, local_dir);
  }
  int SaveRun(shell::App& app, cacheindex::IndexTable& table,
              cacheindex::IndexLineState& lines) override {
    return save_run ? save_run(app, table, lines) : none_.SaveRun(app, table, lines);
  }
  std::string ResultText(const shell::App& app, int n) override {
    return result_text ? result_text(app, n) : none_.ResultText(app, n);
  }
  bool BuildSavedPage(shell::App& app, const std::string& letters) override {
    // This hook returns nothing, so unlike the other steps it cannot choose the result: once it is
    // set the step reports true, and without it NoSaving's own answer is passed on.
    if (!build_saved_page) return none_.BuildSavedPage(app, letters);
    build_saved_page(app, letters);
    return true;
  }

 private:
  cacheindex::NoSaving none_;
};

}  // namespace testing_support
