/*
 * Runs the whole GUI program in a test, on a temporary folder that stands for its drives. The
 * constructor builds the program, writes a settings file if asked, and hooks the message boxes;
 * Start then runs the start-up, so answers for its boxes must be queued in between. The file
 * helpers turn DOS paths into host paths through the program's own environment.
 */
#include "gui_world.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "gui/ansi_text.h"

namespace gui_testing {

std::filesystem::path AssetDir() {
  const char* source = std::getenv("SURFKEEP_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "assets";
}

GuiWorld::GuiWorld(bool configured) {
  gui::GuiOptions options;
  options.prefix = temp_.path().string();
  options.program_dir = "C:\\SURFKEEP\\";
  // The binary "lies" in the assets folder, so the shipped files come from there.
  program_ = std::make_unique<gui::GuiProgram>(options, AssetDir() / "surfkeep");
  if (configured) {
    WriteFile("C:\\SURFKEEP\\Surfkeep.CFG",
              "VER=5.00\r\nFAT=C:\\NETSCAPE\\CACHE\\FAT.DB\r\nRUN=C:\\NETSCAPE\\NETSCAPE.EXE\r\n"
              "BMF=C:\\NETSCAPE\\BOOKMARK.HTM\r\nWCP=C:\\SURFKEEP\\\r\nOPT=hfgtasnb\r\n");
  }
  // Records the box before answering it, so a test sees boxes in the order they opened.
  program_->ui().before_box = [this](QMessageBox& box) {
    boxes.push_back({gui::ToAnsi(box.windowTitle()), gui::ToAnsi(box.text()), box.icon(),
                     box.standardButtons()});
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    if (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
    }
    // The click must wait until the box runs its loop, hence the timer. With the box as its
    // context, the timer is dropped if the box goes first.
    QTimer::singleShot(0, &box, [&box, answer] {
      QAbstractButton* button = answer != QMessageBox::NoButton ? box.button(answer) : nullptr;
      // Also reached when the queued answer names a button this box lacks.
      if (button == nullptr) button = box.escapeButton();
      if (button == nullptr) button = box.button(QMessageBox::No);
      if (button != nullptr) button->click();
    });
  };
}

// A failed ASSERT_EQ leaves Start but not the calling test.
void GuiWorld::Start() { ASSERT_EQ(program_->Start(), 0); }

std::filesystem::path GuiWorld::Host(const std::string& dos) const {
  return program_->app().env.ToHost(dos);
}

void GuiWorld::WriteFile(const std::string& dos, const std::string& bytes) {
  std::filesystem::path host = Host(dos);
  std::filesystem::create_directories(host.parent_path());
  std::ofstream out(host, std::ios::binary);
  out << bytes;
}

std::string GuiWorld::ReadFile(const std::string& dos) const {
  std::ifstream in(Host(dos), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace gui_testing
