// The DOS world on a host prefix: its creation, drives, DOS path forms, the
// per-drive current directory and the mapping between DOS and host paths.
#include "win/paths/env.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/test_world.h"
#include "win/files/errors.h"
#include "win/paths/host_dir.h"

namespace fs = std::filesystem;

namespace {

using testing_support::TempDir;
using testing_support::TestWorld;

// Makes missing parent folders, then truncates or creates the file with one byte. It works on the
// host path exactly as spelled, without the Env's case matching, so tests control the spelling on
// disk.
void Touch(const fs::path& p) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "x";
}

TEST(EnvPrefixTest, FreshPrefixGetsDrivesAndWindowsFolder) {
  TempDir t;
  fs::path prefix = t.path() / "new" / "prefix";
  win::Env env(prefix);
  // read_symlink returns the stored link text, not the resolved folder, so this pins the target as
  // relative to dosdevices.
  EXPECT_EQ(fs::read_symlink(prefix / "dosdevices" / "c:"), "../drive_c");
  EXPECT_EQ(fs::read_symlink(prefix / "dosdevices" / "z:"), "/");
  EXPECT_TRUE(fs::is_directory(prefix / "drive_c" / "WINDOWS"));
  // ToHost keeps the dosdevices link in its result instead of resolving it to drive_c; the
  // expected paths in the later tests are built the same way.
  EXPECT_EQ(env.ToHost("C:\\WINDOWS"), prefix / "dosdevices" / "c:" / "WINDOWS");
}

TEST(EnvPrefixTest, ExistingPrefixIsKeptAsItIs) {
  TempDir t;
  fs::create_directories(t.path() / "drive_c" / "windows");
  fs::create_directories(t.path() / "elsewhere");
  fs::create_directories(t.path() / "dosdevices");
  // Z: deliberately points somewhere other than "/", so a link rewritten to the default would show
  // up below.
  fs::create_directory_symlink("../elsewhere", t.path() / "dosdevices" / "z:");
  win::Env env(t.path());
  // The existing Windows folder is used; no second spelling is made.
  int entries = 0;
  for (const auto& e : fs::directory_iterator(t.path() / "drive_c")) {
    EXPECT_EQ(e.path().filename(), "windows");
    ++entries;
  }
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(fs::read_symlink(t.path() / "dosdevices" / "z:"), "../elsewhere");
}

TEST(EnvPrefixTest, ExistingPrefixGetsNoDrivesItLacks) {
  TempDir t;
  fs::create_directories(t.path() / "drive_c");
  fs::create_directories(t.path() / "dosdevices");
  fs::create_directory_symlink("../drive_c", t.path() / "dosdevices" / "c:");
  win::Env env(t.path());
  // A prefix whose Z: was removed on purpose does not see the host again.
  EXPECT_FALSE(fs::exists(fs::symlink_status(t.path() / "dosdevices" / "z:")));
  // A drive without a link has an empty root. The check on C: shows that the empty result belongs
  // to the missing drive and not to the whole prefix.
  EXPECT_TRUE(env.DriveRoot('Z').empty());
  EXPECT_FALSE(env.DriveRoot('C').empty());
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  // The old value is copied before the change, because setenv or unsetenv may invalidate the
  // pointer getenv returned. A null value unsets the variable for the scope.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  // Puts back the state found at construction, whatever the test itself did to the variable in
  // between.
  ~ScopedEnv() {
    if (had_)
      ::setenv(name_, old_.c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the string literals passed here
  // do.
  const char* name_;
  // Tells a variable that was unset from one set to an empty string, since old_ is empty in both
  // cases.
  bool had_ = false;
  std::string old_;
};

TEST(EnvPrefixTest, DefaultPrefixFollowsEnvironment) {
  // The guards start all three variables as unset, so the host's own settings cannot decide the
  // result. The plain setenv calls below are undone when the guards go out of scope.
  ScopedEnv keep_prefix("SURFKEEP_PREFIX", nullptr), keep_xdg("XDG_DATA_HOME", nullptr),
      keep_home("HOME", nullptr);
  ::setenv("SURFKEEP_PREFIX", "/some/prefix", 1);
  ::setenv("XDG_DATA_HOME", "/xdg", 1);
  // SURFKEEP_PREFIX wins over XDG_DATA_HOME and is taken as it is, with no folder appended.
  EXPECT_EQ(win::Env::DefaultPrefix(), "/some/prefix");
  ::setenv("SURFKEEP_PREFIX", "", 1);
  // An empty SURFKEEP_PREFIX counts as unset, so the next choice applies, now with "surfkeep"
  // appended.
  EXPECT_EQ(win::Env::DefaultPrefix(), "/xdg/surfkeep");
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", "/home/u", 1);
  EXPECT_EQ(win::Env::DefaultPrefix(), "/home/u/.local/share/surfkeep");
}

TEST(EnvDriveTest, DrivesComeFromDosdevices) {
  TestWorld w;
  fs::create_directories(w.prefix() / "floppy");
  fs::create_directories(w.prefix() / "data");
  fs::create_directory_symlink("../floppy", w.prefix() / "dosdevices" / "a:");
  fs::create_directory_symlink("../data", w.prefix() / "dosdevices" / "d:");
  fs::create_directory_symlink("../gone", w.prefix() / "dosdevices" / "e:");  // dangling
  EXPECT_EQ(w.env.GetDriveType('C'), win::DriveType::Fixed);
  EXPECT_EQ(w.env.GetDriveType('d'), win::DriveType::Fixed);
  EXPECT_EQ(w.env.GetDriveType('A'), win::DriveType::Removable);
  EXPECT_EQ(w.env.GetDriveType('E'), win::DriveType::NoRootDir);
  EXPECT_EQ(w.env.GetDriveType('Q'), win::DriveType::NoRootDir);
  EXPECT_GT(w.env.DiskFree('C'), 0);
  // Failure is -1, which stays distinct from the 0 of a full disk; a dangling link gives the same
  // answer as no link.
  EXPECT_EQ(w.env.DiskFree('Q'), -1);
  EXPECT_EQ(w.env.DiskFree('E'), -1);
  EXPECT_TRUE(w.env.ToHost("Q:\\X").empty());
  EXPECT_EQ(w.env.ChDir("Q:\\"), win::kInvalidDrive);
  // The refused ChDir must leave the current drive alone.
  EXPECT_EQ(w.env.CurrentDrive(), 'C');
}

TEST(EnvPathTest, FullPathForms) {
  TestWorld w;
  // Gives the relative forms their base: "X.HTM" and "C:SUB\X" below resolve against this folder.
  ASSERT_EQ(w.env.ChDir("C:\\SURFKEEP"), 0);
  // Each row is an input and its full form. From C:\SURFKEEP, the first ".." of "..\..\..\UP"
  // reaches the root and the other two have no effect, giving C:\UP. Trailing dots and spaces drop
  // from every component, and a server path yields an empty string.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"c:\\netscape\\cache\\fat.db", "c:\\netscape\\cache\\fat.db"},  // spelling kept
      {"C:/A/B", "C:\\A\\B"},
      {"C:\\A\\", "C:\\A"},
      {"C:", "C:\\SURFKEEP"},
      {"C:\\", "C:\\"},
      {"X.HTM", "C:\\SURFKEEP\\X.HTM"},
      {"C:SUB\\X", "C:\\SURFKEEP\\SUB\\X"},
      {"\\ROOT.TXT", "C:\\ROOT.TXT"},
      {"..\\..\\..\\UP", "C:\\UP"},
      {"C:\\A\\.\\B\\..\\C", "C:\\A\\C"},
      {"C:\\M0PP2P5N.", "C:\\M0PP2P5N"},
      {"C:\\DIR. .\\NAME . ", "C:\\DIR\\NAME"},
      {"C:\\A\\\\B", "C:\\A\\B"},
      {"\\\\server\\share\\x", ""},
  };
  for (const Case& c : cases) {
    std::string full = w.env.FullPath(c.in);
    std::string expected = c.out;
    // The drive letter comes back in upper case while the rest keeps its spelling, so
    // "c:\netscape" is expected as "C:\netscape". The size test skips the empty result of the
    // server path.
    if (expected.size() > 1 && expected[1] == ':')
      expected[0] = static_cast<char>(toupper(expected[0]));
    EXPECT_EQ(full, expected) << c.in;
  }
}

TEST(EnvPathTest, EachDriveKeepsItsCurrentDirectory) {
  TestWorld w;
  fs::create_directories(w.prefix() / "data" / "Work" / "Deep");
  fs::create_directory_symlink("../data", w.prefix() / "dosdevices" / "d:");
  fs::create_directories(w.Host("C:\\SURFKEEP\\SUB"));
  ASSERT_EQ(w.env.ChDir("C:\\SURFKEEP\\SUB"), 0);
  ASSERT_EQ(w.env.ChDir("d:\\work"), 0);  // another drive becomes current
  EXPECT_EQ(w.env.CurrentDrive(), 'D');
  // The directory keeps the caller's "work", although the host folder is "Work".
  EXPECT_EQ(w.env.CurrentDir(), "D:\\work");
  EXPECT_EQ(w.env.CurrentDir('C'), "C:\\SURFKEEP\\SUB");
  // "C:X.TXT" uses the directory remembered for C:, even though D: is current.
  EXPECT_EQ(w.env.FullPath("C:X.TXT"), "C:\\SURFKEEP\\SUB\\X.TXT");
  EXPECT_EQ(w.env.FullPath("Deep"), "D:\\work\\Deep");
  // Both the remembered "work" and the given "deep" are matched to their host spelling.
  EXPECT_EQ(w.env.ToHost("deep"), w.prefix() / "dosdevices" / "d:" / "Work" / "Deep");
  // A bare "C:" returns to that drive's remembered directory, not to its root.
  EXPECT_EQ(w.env.ChDir("C:"), 0);
  EXPECT_EQ(w.env.CurrentDir(), "C:\\SURFKEEP\\SUB");
  EXPECT_EQ(w.env.ChDir("C:\\NO\\SUCH"), win::kPathNotFound);
  Touch(w.Host("C:\\AFILE"));
  EXPECT_EQ(w.env.ChDir("C:\\AFILE"), win::kPathNotFound);
  // Neither failed ChDir, to a missing folder or to a file, moved the current directory.
  EXPECT_EQ(w.env.CurrentDir(), "C:\\SURFKEEP\\SUB");
}

TEST(EnvPathTest, ToHostMatchesEachComponentRegardlessOfCase) {
  TestWorld w;
  fs::path c = w.prefix() / "dosdevices" / "c:";
  Touch(c / "Netscape" / "Cache" / "M0PP2P5N");
  Touch(c / "Netscape" / "Cache" / "fat.db");
  EXPECT_EQ(w.env.ToHost("C:\\NETSCAPE\\CACHE\\FAT.DB"), c / "Netscape" / "Cache" / "fat.db");
  // A name stored with a trailing dot finds the file without it.
  EXPECT_EQ(w.env.ToHost("c:\\netscape\\cache\\m0pp2p5n."), c / "Netscape" / "Cache" / "M0PP2P5N");
  // Missing components keep the caller's spelling (a new file is made so).
  EXPECT_EQ(w.env.ToHost("C:\\NETSCAPE\\New\\File.Htm"), c / "Netscape" / "New" / "File.Htm");
}

TEST(EnvPathTest, ExactSpellingWinsOverOtherCase) {
  TestWorld w;
  fs::path c = w.prefix() / "dosdevices" / "c:";
  // The two spellings of a.txt need a case-sensitive host folder; otherwise the second Touch would
  // reopen the first file.
  Touch(c / "DIR" / "a.txt");
  Touch(c / "DIR" / "A.TXT");
  Touch(c / "DIR" / "b.txt");
  EXPECT_EQ(w.env.ToHost("C:\\DIR\\a.txt"), c / "DIR" / "a.txt");
  EXPECT_EQ(w.env.ToHost("C:\\DIR\\A.TXT"), c / "DIR" / "A.TXT");
  // With no exact match, both the folder and the file fall back to a match that ignores case.
  EXPECT_EQ(w.env.ToHost("C:\\dir\\B.TXT"), c / "DIR" / "b.txt");
}

TEST(EnvPathTest, FromHostMapsBackThroughTheDrives) {
  TestWorld w;
  Touch(w.Host("C:\\SURFKEEP\\Surfkeep.exe"));
  // A file inside drive_c maps through C: (the longest root), not Z:.
  EXPECT_EQ(w.env.FromHost(w.prefix() / "drive_c" / "SURFKEEP" / "Surfkeep.exe"),
            "C:\\SURFKEEP\\Surfkeep.exe");
  // A drive's root maps to a path with its trailing backslash.
  EXPECT_EQ(w.env.FromHost(w.prefix() / "drive_c"), "C:\\");
  // Anything else maps through Z:, which is "/".
  EXPECT_EQ(w.env.FromHost("/usr/bin"), "Z:\\usr\\bin");
  // The running program's own path, and back again to the same file.
  fs::path self = fs::read_symlink("/proc/self/exe");
  std::string dos = w.env.FromHost(self);
  ASSERT_EQ(dos.substr(0, 3), "Z:\\");
  // Compares the files themselves, because ToHost goes through the dosdevices link and its path
  // text differs from self.
  EXPECT_TRUE(fs::equivalent(w.env.ToHost(dos), self));
  // Relative host paths are taken from the host's current directory.
  fs::path cwd = fs::current_path();
  // The current directory belongs to the whole process, so it is restored below. The check between
  // is an EXPECT, which lets the restore run even on failure.
  fs::current_path(w.prefix() / "drive_c");
  EXPECT_EQ(w.env.FromHost("SURFKEEP"), "C:\\SURFKEEP");
  fs::current_path(cwd);
}

TEST(EnvPathTest, FromHostWithoutZDriveFindsNothingOutsideTheDrives) {
  TestWorld w;
  // The link goes away after the Env was built, so a list of drives fixed at construction would
  // fail here.
  fs::remove(w.prefix() / "dosdevices" / "z:");
  EXPECT_EQ(w.env.FromHost("/usr/bin"), "");
  EXPECT_EQ(w.env.FromHost(w.prefix() / "drive_c" / "X"), "C:\\X");
}

// A program started with its standard descriptors closed: once the Env
// exists, a file it opens must not become standard output or error.
TEST(EnvPrefixTest, ClosedStandardDescriptorsAreNotReusedByFiles) {
  TempDir t;
  pid_t pid = ::fork();
  // The child reports only through its exit status and leaves with _exit, so it never returns into
  // the test runner.
  if (pid == 0) {
    ::close(0);
    ::close(1);
    ::close(2);
    win::Env env(t.path());
    // open returns the lowest free descriptor. With 0 to 2 closed and not refilled by the Env,
    // this file would get 0.
    int fd = ::open((t.path() / "file").c_str(), O_WRONLY | O_CREAT, 0644);
    struct stat out, null;
    // Equal st_rdev values show that descriptor 1 is the null device; for 0 and 2 it is enough
    // that F_GETFD finds them open.
    bool to_null = ::fstat(1, &out) == 0 && ::stat("/dev/null", &null) == 0 &&
                   out.st_rdev == null.st_rdev && ::fcntl(0, F_GETFD) != -1 &&
                   ::fcntl(2, F_GETFD) != -1;
    ::_exit(fd > 2 && to_null ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // A child killed by a signal fails too, since the exit code counts only after a normal exit.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
