/*
 * Builds a throwaway DOS world in a temporary host folder and lets a test reach its files by DOS
 * path. The helpers map each DOS path through env and then use plain host file calls, so they show
 * what lies on disk. The folder must exist before env is built on it and must outlive app, which
 * the member order in TestWorld ensures.
 */
#include "support/test_world.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_support {

TempDir::TempDir() {
  // mkdtemp overwrites the six X characters in place, so tmpl is the real folder name only after
  // the call.
  std::string tmpl = (std::filesystem::temp_directory_path() / "surfkeep-test-XXXXXX").string();
  if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Make read-only files removable again before cleaning up.
  for (auto it = std::filesystem::recursive_directory_iterator(
           path_, std::filesystem::directory_options::none, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // permissions() follows links, so a link left by a test would otherwise have its target's mode
    // changed, even outside this folder.
    if (!it->is_symlink(ec)) {
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    }
  }
  std::filesystem::remove_all(path_, ec);
}

TestWorld::TestWorld(const std::string& program_dir) : env(temp_.path()), app(env, ui, clipboard) {
  app.terminate = [](int code) { throw shell::ProgramEnded{code}; };
  app.trace.SetOutput(nullptr);
  std::string dir = program_dir;
  if (!dir.empty() && dir.back() != '\\') dir += '\\';
  app.settings.ProgramDir = dir;
  std::filesystem::create_directories(env.ToHost(dir));
}

std::filesystem::path TestWorld::WriteFile(const std::string& dos, const std::string& bytes) {
  std::filesystem::path host = env.ToHost(dos);
  std::filesystem::create_directories(host.parent_path());
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return host;
}

std::string TestWorld::ReadFile(const std::string& dos) const {
  // A file that cannot be opened reads as an empty string; use Exists to tell it from an empty
  // file.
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
  for (const auto& e : std::filesystem::directory_iterator(env.ToHost(dos_dir), ec)) {
    names.insert(e.path().filename().string());
  }
  return names;
}

}  // namespace testing_support
