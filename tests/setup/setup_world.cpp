/*
 * Builds and drives the installer for one test. The constructor wires the app to the fakes,
 * Prepare starts it and hooks the dialog's output into texts and shown, and Start then runs the
 * dialog's set-up. Steps that may end the program go through Run, which turns the exception thrown
 * by the terminate hook into an exit code. Install needs a dialog, so Prepare or Start must come
 * first. The app and its hooks point into this object, so it must stay where it was built.
 */
#include "setup_world.h"

#include <fstream>

namespace testing_support {

SetupWorld::SetupWorld(win::HWnd progman) : env(temp_.path()), app(env, ui, starter) {
  if (progman != 0) dde.servers.push_back(progman);
  app.dde = &dde;
  app.terminate = [](int code) { throw shell::ProgramEnded{code}; };
  // Each reading moves the clock on by 25: the first gives 25, the second 50.
  app.tick_count = [this] { return ticks += 25; };
  app.idle = [] {};
}

void SetupWorld::WriteFile(const std::string& dos, const std::string& bytes) {
  std::filesystem::path host = env.ToHost(dos);
  std::filesystem::create_directories(host.parent_path());
  std::ofstream(host, std::ios::binary) << bytes;
}

std::string SetupWorld::ReadFile(const std::string& dos) const {
  // A file that can't be opened reads as an empty string too; Exists tells the two apart.
  std::ifstream in(env.ToHost(dos), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool SetupWorld::Exists(const std::string& dos) const {
  std::error_code ec;
  return std::filesystem::exists(env.ToHost(dos), ec);
}

void SetupWorld::WriteScript(const std::string& dos, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& l : lines) bytes += setup::ScrambleLine(l) + "\r\n";
  WriteFile(dos, bytes);
}

void SetupWorld::WriteDistribution(const std::string& ini,
                                   const std::vector<std::string>& script_lines,
                                   const std::vector<std::pair<std::string, std::string>>& files) {
  WriteFile("C:\\DIST\\SETUP.INI", ini);
  WriteScript("C:\\DIST\\SETUP.MON", script_lines);
  for (const auto& [name, bytes] : files) WriteFile("C:\\DIST\\" + name, bytes);
}

void SetupWorld::Prepare(const std::string& program, const std::string& cwd) {
  std::filesystem::create_directories(env.ToHost(cwd));
  app.Start(program, cwd);
  dialog = std::make_unique<setup::TSetupDialog>(app);
  // Hooked up before SetUp runs, so texts also holds what the set-up itself writes.
  dialog->on_item_text = [this](int id, const std::string& t) { texts.emplace_back(id, t); };
  dialog->on_show = [this] { shown = true; };
}

void SetupWorld::Start(const std::string& program, const std::string& cwd) {
  Prepare(program, cwd);
  Run([&] { dialog->SetUp(); });
}

int SetupWorld::Run(const std::function<void()>& step) {
  try {
    step();
  } catch (const shell::ProgramEnded& e) {
    return e.code;
  }
  return -1;
}

int SetupWorld::Install(const std::string& path, const std::string& group) {
  dialog->TypeIntoField(setup::IdPathField, path);
  dialog->TypeIntoField(setup::IdGroupField, group);
  return Run([&] { dialog->ButtonClicked(setup::IdStartButton); });
}

std::vector<std::string> SetupWorld::BoxTexts() const {
  std::vector<std::string> out;
  for (const RecordedBox& b : ui.boxes) out.push_back(b.text);
  return out;
}

std::vector<std::string> SetupWorld::TextsOf(int id) const {
  std::vector<std::string> out;
  for (const auto& [i, t] : texts) {
    if (i == id) out.push_back(t);
  }
  return out;
}

}  // namespace testing_support
