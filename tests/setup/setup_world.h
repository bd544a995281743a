// A fresh installer world for one test: a temporary prefix, the recording
// front end and program starter, a fake Program Manager that answers, a tick
// counter that runs at once, and the main dialog on a distribution folder.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "setup/d_main.h"
#include "setup/script.h"
#include "setup/setup_app.h"
#include "setup/setup_dialog.h"
#include "shell/app.h"
#include "support/fake_dde_windows.h"
#include "support/program_start_fake.h"
#include "support/recorder_ui.h"
#include "support/test_world.h"
#include "win/paths/env.h"

namespace testing_support {

class SetupWorld {
 public:
  explicit SetupWorld(win::HWnd progman = 0x2000);

  std::filesystem::path Host(const std::string& dos) const { return env.ToHost(dos); }
  void WriteFile(const std::string& dos, const std::string& bytes);
  std::string ReadFile(const std::string& dos) const;
  bool Exists(const std::string& dos) const;
  // SETUP.MON made of these lines (each scrambled, with CR LF).
  void WriteScript(const std::string& dos, const std::vector<std::string>& lines);
  // A distribution in C:\DIST: SETUP.INI with the keys given, the files and
  // SETUP.MON of the lines.
  void WriteDistribution(const std::string& ini, const std::vector<std::string>& script_lines,
                         const std::vector<std::pair<std::string, std::string>>& files);

  // Program start and the set-up of the main window, from a program path and
  // a current directory.
  void Start(const std::string& program = "C:\\DIST\\SETUP.EXE",
             const std::string& cwd = "C:\\DIST");
  // Program start and the dialog object, without its set-up (a view can be
  // put on it first).
  void Prepare(const std::string& program = "C:\\DIST\\SETUP.EXE",
               const std::string& cwd = "C:\\DIST");
  // Runs a step that may end the program: its exit code, or -1 when it
  // returned.
  int Run(const std::function<void()>& step);
  // Types into the two fields and presses "&Start Installation >".
  int Install(const std::string& path, const std::string& group);

  std::vector<std::string> BoxTexts() const;
  // Texts given to a control, in order.
  std::vector<std::string> TextsOf(int id) const;

 private:
  TempDir temp_;

 public:
  win::Env env;
  RecorderUi ui;
  RecordingProgramStarter starter;
  FakeDdeWindows dde;
  setup::SetupApp app;
  uint32_t ticks = 0;
  std::unique_ptr<setup::TSetupDialog> dialog;
  std::vector<std::pair<int, std::string>> texts;
  bool shown = false;
};

}  // namespace testing_support
