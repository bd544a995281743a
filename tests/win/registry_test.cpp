// HKEY_CURRENT_USER in Wine's user.reg: values written where Wine reads them,
// every other line kept, and the registry error when a write fails.
#include "win/stores/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "support/test_world.h"
#include "win/files/errors.h"

namespace {

using testing_support::TempDir;

// Single backslashes here; in the file each one is written doubled.
constexpr const char* kKey = "Software\\Netscape\\Netscape Navigator\\Main";

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so the text is in the file before the
// next step reads it.
void Spit(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// The file with the lines that carry time stamps taken out.
std::string WithoutTimes(const std::string& text) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    std::string line = text.substr(start, nl == std::string::npos ? nl : nl - start + 1);
    start = nl == std::string::npos ? text.size() : nl + 1;
    if (line.rfind("#time=", 0) == 0) continue;
    // Cuts the stamp after the key, so "[Software\\Wine] 1700000002" becomes "[Software\\Wine]".
    // This relies on a stamp being there: with no "] " in the line, npos + 1 is 0 and the whole
    // header would be lost.
    if (line.rfind("[", 0) == 0) line = line.substr(0, line.find("] ") + 1) + "\n";
    out += line;
  }
  return out;
}

// A missing user.reg is created with Wine's header, and the key line is written with its
// backslashes doubled.
TEST(RegistryTest, NewFileGetsTheKeyAndValueInWineFormat) {
  TempDir t;
  win::WineRegistry reg(t.path() / "user.reg");
  reg.WriteDword(kKey, "Check Server", 2);
  std::string text = Slurp(t.path() / "user.reg");
  EXPECT_EQ(text.rfind("WINE REGISTRY Version 2\n", 0), 0u);
  EXPECT_EQ(WithoutTimes(text),
            "WINE REGISTRY Version 2\n"
            ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n"
            "\n"
            "#arch=win32\n"
            "\n"
            "[Software\\\\Netscape\\\\Netscape Navigator\\\\Main]\n"
            "\"Check Server\"=dword:00000002\n");
  // The comparison above dropped the time line, so its presence is checked on its own.
  EXPECT_NE(text.find("\n#time="), std::string::npos);
  EXPECT_EQ(reg.ReadDword(kKey, "Check Server"), 2u);
  EXPECT_EQ(reg.ReadDword(kKey, "Other"), std::nullopt);
}

// The sample covers what a careless rewrite would damage: escaped quotes, a hex value continued on
// a second line, and a key and value name spelled in another case than the caller's.
TEST(RegistryTest, ExistingFileKeepsEveryOtherLine) {
  TempDir t;
  const std::string before =
      "WINE REGISTRY Version 2\n"
      ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n"
      "\n"
      "#arch=win64\n"
      "\n"
      "[Control Panel\\\\Desktop] 1700000000\n"
      "#time=1d9f0000000000\n"
      "\"Wallpaper\"=\"C:\\\\x \\\"y\\\".bmp\"\n"
      "\n"
      "[software\\\\netscape\\\\netscape navigator\\\\main] 1700000001\n"
      "#time=1d9f0000000001\n"
      "\"Blob\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,\\\n"
      "  15,16,17\n"
      "\"CHECK SERVER\"=hex:01,\\\n"
      "  02\n"
      "\"Cache Size\"=dword:00001400\n"
      "\n"
      "[Software\\\\Wine] 1700000002\n"
      "\"Version\"=\"win98\"\n";
  Spit(t.path() / "user.reg", before);
  win::WineRegistry reg(t.path() / "user.reg");
  EXPECT_EQ(reg.ReadDword(kKey, "Cache Size"), 0x1400u);
  EXPECT_EQ(reg.ReadDword(kKey, "Check Server"), std::nullopt);  // not a DWORD yet
  // The old value spans two lines, and its continuation must go with it, or a stray "02" line
  // would remain. The second write finds the same value despite the other case, so one entry is
  // left, spelled as last written.
  reg.WriteDword(kKey, "Check Server", 1);
  reg.WriteDword(kKey, "check server", 2);
  reg.WriteDword("Software\\Wine", "New", 7);

  std::string after = Slurp(t.path() / "user.reg");
  // The key written to takes the caller's spelling, and its values keep their order. A new value
  // goes after the last one of its key, as New does after Version.
  EXPECT_EQ(WithoutTimes(after),
            "WINE REGISTRY Version 2\n"
            ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n"
            "\n"
            "#arch=win64\n"
            "\n"
            "[Control Panel\\\\Desktop]\n"
            "\"Wallpaper\"=\"C:\\\\x \\\"y\\\".bmp\"\n"
            "\n"
            "[Software\\\\Netscape\\\\Netscape Navigator\\\\Main]\n"
            "\"Blob\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,\\\n"
            "  15,16,17\n"
            "\"check server\"=dword:00000002\n"
            "\"Cache Size\"=dword:00001400\n"
            "\n"
            "[Software\\\\Wine]\n"
            "\"Version\"=\"win98\"\n"
            "\"New\"=dword:00000007\n");
  // Untouched keys keep their time stamps.
  EXPECT_NE(after.find("[Control Panel\\\\Desktop] 1700000000\n#time=1d9f0000000000\n"),
            std::string::npos);
  // Lookup ignores case and a backslash at either end of the key.
  EXPECT_EQ(reg.ReadDword("\\SOFTWARE\\netscape\\Netscape Navigator\\Main\\", "Check Server"), 2u);
}

TEST(RegistryTest, FailedWriteRaisesTheRegistryErrorAndChangesNothing) {
  TempDir t;
  // Not a registry of Wine's format: left alone.
  Spit(t.path() / "user.reg", "REGEDIT4\r\n");
  win::WineRegistry reg(t.path() / "user.reg");
  // Caught by hand rather than with EXPECT_THROW because the message, which names the value, is
  // checked too.
  try {
    reg.WriteDword(kKey, "Check Server", 2);
    FAIL() << "no error";
  } catch (const win::RegistryError& e) {
    EXPECT_STREQ(e.what(), "Failed to set data for 'Check Server'");
  }
  EXPECT_EQ(Slurp(t.path() / "user.reg"), "REGEDIT4\r\n");

  // A user.reg that cannot be read or replaced.
  std::filesystem::create_directories(t.path() / "dir.reg" / "x");
  // A directory with something in it can neither be read as a file nor be replaced by a rename.
  win::WineRegistry blocked(t.path() / "dir.reg");
  EXPECT_THROW(blocked.WriteDword(kKey, "Check Server", 2), win::RegistryError);
  EXPECT_TRUE(std::filesystem::is_directory(t.path() / "dir.reg" / "x"));
  // Reading does not throw where writing does; it reports that there is no value.
  EXPECT_EQ(blocked.ReadDword(kKey, "Check Server"), std::nullopt);
}

TEST(RegistryTest, APlantedLinkIsNeverWrittenThrough) {
  // Links named like user.reg and like the temporary of earlier versions.
  TempDir t;
  const std::filesystem::path victim = t.path() / "victim";
  Spit(victim, "WINE REGISTRY Version 2\nuntouched\n");
  // A writer that opened this fixed temporary name would follow the link and overwrite victim.
  std::filesystem::create_symlink(victim, t.path() / "user.reg.surfkeep-new");
  win::WineRegistry reg(t.path() / "user.reg");
  reg.WriteDword(kKey, "Check Server", 2);
  // Here the registry's own name is the link. The write has to put a new file in its place and
  // leave the target alone.
  std::filesystem::create_symlink(victim, t.path() / "other.reg");
  win::WineRegistry other(t.path() / "other.reg");
  other.WriteDword(kKey, "Check Server", 1);
  EXPECT_EQ(Slurp(victim), "WINE REGISTRY Version 2\nuntouched\n");
  EXPECT_FALSE(std::filesystem::is_symlink(t.path() / "other.reg"));
  EXPECT_EQ(other.ReadDword(kKey, "Check Server"), 1u);
  EXPECT_EQ(reg.ReadDword(kKey, "Check Server"), 2u);
}

// Each of the three must fail quickly for writing and give no value for reading.
TEST(RegistryTest, SpecialAndHugeFilesAreRefusedWithTheRegistryError) {
  // A FIFO would hold the open for ever, /dev/zero the read; a user.reg of
  // more than 64 MB is not read into memory.
  alarm(60);  // a hang ends the test instead of the run
  TempDir t;
  ASSERT_EQ(::mkfifo((t.path() / "fifo.reg").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", t.path() / "zero.reg");
  const std::filesystem::path huge = t.path() / "huge.reg";
  Spit(huge, "WINE REGISTRY Version 2\n");
  // One byte over the limit, 67108865 bytes, so the bound itself is tested and not just some large
  // size.
  std::filesystem::resize_file(huge, (64u << 20) + 1);  // sparse: no disk space taken
  for (const char* name : {"fifo.reg", "zero.reg", "huge.reg"}) {
    win::WineRegistry reg(t.path() / name);
    EXPECT_THROW(reg.WriteDword(kKey, "Check Server", 2), win::RegistryError) << name;
    EXPECT_EQ(reg.ReadDword(kKey, "Check Server"), std::nullopt) << name;
  }
  // The refused files must be left as they were: the large one keeps its length and the FIFO is
  // still a FIFO.
  EXPECT_EQ(std::filesystem::file_size(huge), (64u << 20) + 1);
  EXPECT_EQ(std::filesystem::status(t.path() / "fifo.reg").type(),
            std::filesystem::file_type::fifo);
  // Without this the pending alarm would end whatever test the process runs next.
  alarm(0);
}

// The in-memory registry follows the same rules as the file one: names match in any case, and a
// failed write throws and leaves the old value, here 2, in place.
TEST(RegistryTest, MemoryRegistryIsCaseBlindAndCanFail) {
  win::MemoryRegistry reg;
  reg.WriteDword(kKey, "Check Server", 2);
  EXPECT_EQ(reg.ReadDword("software\\netscape\\netscape navigator\\main", "CHECK SERVER"), 2u);
  reg.fail_writes = true;
  EXPECT_THROW(reg.WriteDword(kKey, "Check Server", 1), win::RegistryError);
  EXPECT_EQ(reg.ReadDword(kKey, "Check Server"), 2u);
}

}  // namespace
