/*
 * Sets up a program world over a temporary folder and gives tests file access by DOS path: each
 * helper maps its path with env.ToHost and then uses plain host file calls. Construction follows
 * the member order in the header, so the folder exists before the environment, and app comes last
 * because it uses env, ui and clipboard.
 */
#include "support/test_world.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "win/paths/env.h"

namespace testing_support {

TestWorld::TestWorld(const std::string& program_dir)
    : env_(std::make_unique<win::Env>(temp_.path())), env(*env_), app(env, ui, clipboard) {
  app.terminate = [](int code) { throw shell::ProgramEnded{code}; };
  app.trace.SetOutput(nullptr);
  std::string dir = program_dir;
  // "C:\\SURFKEEP" gains its closing backslash here; an empty program_dir stays empty.
  if (!dir.empty() && dir.back() != '\\') dir += '\\';
  app.ProgramDir = dir;
  std::filesystem::create_directories(env.ToHost(dir));
}

// Defaulted here because unique_ptr needs the complete win::Env to delete it, and the header only
// declares that class.
TestWorld::~TestWorld() = default;

std::filesystem::path TestWorld::Host(const std::string& dos) const { return env.ToHost(dos); }

std::filesystem::path TestWorld::WriteFile(const std::string& dos, const std::string& bytes) {
  std::filesystem::path host = env.ToHost(dos);
  std::filesystem::create_directories(host.parent_path());
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return host;
}

std::string TestWorld::ReadFile(const std::string& dos) const {
  // A missing file reads as an empty string; use Exists to tell the two apart.
  std::ifstream in(env.ToHost(dos), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TestWorld::Exists(const std::string& dos) const {
  std::error_code ec;
  return std::filesystem::exists(env.ToHost(dos), ec);
}

std::set<std::string> TestWorld::Names(const std::string& dos_dir) const {
  std::set<std::string> names;
  std::error_code ec;
  // With ec given, a folder that cannot be opened yields the end iterator, so the result is an
  // empty set.
  for (const auto& e : std::filesystem::directory_iterator(env.ToHost(dos_dir), ec)) {
    names.insert(e.path().filename().string());
  }
  return names;
}

}  // namespace testing_support
