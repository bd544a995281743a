// The program that the menu items' Exec lines run: the prefix's own
// PROGMAN.EXE when it is this stand-in, else the stand-in itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "exec_line.h"
#include "progman.h"
#include "support/test_world.h"
#include "win/paths/env.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

TEST(ProgmanRunner, TheInstalledCopyWhenItIsThisProgram) {
  testing_support::TempDir temp;
  win::Env env(temp.path() / "prefix");
  const fs::path self = temp.path() / "build" / "surfkeep-progman";
  // Larger than one block of the comparison, so that a late difference counts.
  const std::string program = std::string(100000, 'x') + "stand-in";
  Write(self, program);
  progman::MenuStore store(progman::MenuPlaces{temp.path() / "data", temp.path() / "config"});
  progman::Progman pm(env, store, self.string());
  const fs::path installed = env.ToHost("C:\\WINDOWS\\PROGMAN.EXE");
  struct Case {
    const char* what;
    bool present;
    std::string bytes;
    bool runs_installed;
  };
  const Case cases[] = {
      {"none installed", false, "", false},
      {"another program", true, std::string(100000, 'x') + "stand-ix", false},
      {"a shorter one", true, "stand-in", false},
      {"this program", true, program, true},
  };
  for (const Case& c : cases) {
    fs::remove(installed);
    if (c.present) Write(installed, c.bytes);
    const std::string want = c.runs_installed ? fs::canonical(installed).string() : self.string();
    EXPECT_EQ(pm.Runner(), want) << c.what;
    auto args = testing_support::ExecArguments(pm.ExecLine("C:\\APP\\APP.EXE"));
    ASSERT_FALSE(args.empty());
    EXPECT_EQ(args[0], want) << c.what;
  }
}

// A 64-bit ELF file whose one note segment holds the GNU build ID id,
// followed by body (where a program has its code and symbols).
std::string ElfWithBuildId(const std::string& id, const std::string& body) {
  auto little = [](std::string& out, size_t at, uint64_t value, int width) {
    for (int i = 0; i < width; ++i) out[at + i] = static_cast<char>(value >> (8 * i));
  };
  std::string note(12, '\0');
  little(note, 0, 4, 4);  // name size
  little(note, 4, id.size(), 4);
  little(note, 8, 3, 4);  // NT_GNU_BUILD_ID
  note += std::string("GNU\0", 4) + id;
  std::string file(64 + 56, '\0');
  file.replace(0, 6,
               "\x7f"
               "ELF\x02\x01");
  little(file, 0x20, 64, 8);  // program headers right after the file header
  little(file, 0x36, 56, 2);
  little(file, 0x38, 1, 2);
  little(file, 64, 4, 4);  // PT_NOTE
  little(file, 64 + 0x08, file.size(), 8);
  little(file, 64 + 0x20, note.size(), 8);
  return file + note + body;
}

TEST(ProgmanRunner, TheInstalledCopyWhenItIsTheSameBuildStripped) {
  testing_support::TempDir temp;
  win::Env env(temp.path() / "prefix");
  const fs::path self = temp.path() / "build" / "surfkeep-progman";
  Write(self, ElfWithBuildId("build-one-id", std::string(5000, 's') + "symbols"));
  progman::MenuStore store(progman::MenuPlaces{temp.path() / "data", temp.path() / "config"});
  progman::Progman pm(env, store, self.string());
  const fs::path installed = env.ToHost("C:\\WINDOWS\\PROGMAN.EXE");
  struct Case {
    const char* what;
    std::string bytes;
    bool runs_installed;
  };
  const Case cases[] = {
      {"the same build, stripped", ElfWithBuildId("build-one-id", "code"), true},
      {"another build", ElfWithBuildId("build-two-id", "code"), false},
      {"an ID of another length", ElfWithBuildId("build-one-i", "code"), false},
      {"no ELF file", "build-one-id", false},
  };
  for (const Case& c : cases) {
    Write(installed, c.bytes);
    const std::string want = c.runs_installed ? fs::canonical(installed).string() : self.string();
    EXPECT_EQ(pm.Runner(), want) << c.what;
  }
}

}  // namespace
