// A fresh program world for one test: a temporary prefix, the environment on
// it, a recording front end, a memory clipboard and the program object, whose
// terminator throws shell::ProgramEnded instead of ending the test process.
#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "shell/app.h"
#include "support/recorder_ui.h"
#include "support/temp_dir.h"
#include "win/stores/clipboard.h"

namespace win {
class Env;
}

namespace testing_support {

class TestWorld {
 public:
  // program_dir: the DOS folder used as ProgramDir; it is created.
  explicit TestWorld(const std::string& program_dir = "C:\\SURFKEEP\\");
  ~TestWorld();

  const std::filesystem::path& prefix() const { return temp_.path(); }
  // Host path of a DOS path in this world.
  std::filesystem::path Host(const std::string& dos) const;
  // Writes a file (creating its folders) at a DOS path; returns its host path.
  std::filesystem::path WriteFile(const std::string& dos, const std::string& bytes);
  std::string ReadFile(const std::string& dos) const;
  bool Exists(const std::string& dos) const;
  // The names in a DOS folder as they lie on the host (to see that no
  // temporary file was left behind).
  std::set<std::string> Names(const std::string& dos_dir) const;

 private:
  TempDir temp_;
  // Held apart so that a test which only hands the environment on does not
  // compile against its whole declaration.
  std::unique_ptr<win::Env> env_;

 public:
  win::Env& env;
  RecorderUi ui;
  win::MemoryClipboard clipboard;
  shell::App app;
};

}  // namespace testing_support
