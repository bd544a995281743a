// A GUI program on a fresh temporary prefix, with C:\SURFKEEP\ as its folder
// and the shipped files copied from the source tree's assets. Message boxes
// are answered from a queue as they open, and recorded.
#pragma once

#include <QMessageBox>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "gui/program.h"
#include "support/test_world.h"

namespace gui_testing {

struct SeenBox {
  std::string caption;
  std::string text;
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
};

class GuiWorld {
 public:
  // configured: write a settings file first, so that start-up asks nothing.
  explicit GuiWorld(bool configured = true);

  // Start-up. A fatal box's shell::ProgramEnded reaches the test where no
  // event loop runs, as it reaches main before the program's loop runs.
  void Start();

  gui::GuiProgram& program() { return *program_; }
  std::filesystem::path Host(const std::string& dos) const;
  void WriteFile(const std::string& dos, const std::string& bytes);
  std::string ReadFile(const std::string& dos) const;

  // Boxes answer with these buttons in order; with none left a box is closed
  // with its escape button (or Ok).
  std::deque<QMessageBox::StandardButton> answers;
  std::vector<SeenBox> boxes;

 private:
  testing_support::TempDir temp_;
  std::unique_ptr<gui::GuiProgram> program_;
};

// The source tree's folder of shipped files.
std::filesystem::path AssetDir();

}  // namespace gui_testing
