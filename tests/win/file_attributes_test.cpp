// DOS attributes stored on the host.
#include "win/files/file_attributes.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "support/test_world.h"
#include "win/files/binary_file.h"
#include "win/files/errors.h"
#include "win/files/file_ops.h"
#include "win/paths/env.h"

namespace fs = std::filesystem;

namespace {

using testing_support::TestWorld;

TEST(FileOpsTest, SetFileAttributesStoresDosAttrib) {
  TestWorld w;
  w.WriteFile("C:\\F.TXT", "f");
  ASSERT_EQ(win::SetFileAttributes(w.env, "C:\\F.TXT", win::faHidden | win::faArchive), 0);
  char buf[32] = {};
  if (::getxattr(w.Host("C:\\F.TXT").c_str(), "user.DOSATTRIB", buf, sizeof buf - 1) < 0) {
    GTEST_SKIP() << "the host folder keeps no user extended attributes";
  }
  EXPECT_STREQ(buf, "0x22");
  EXPECT_EQ(win::GetFileAttributes(w.env, "C:\\F.TXT"), win::faHidden | win::faArchive);
  EXPECT_EQ(win::SetFileAttributes(w.env, "C:\\NONE.TXT", 0), win::kFileNotFound);
}

// The attribute store as a user who is not root: write bits then bind as they
// do for the programs' users. The cases run in a child process, under the
// user id nobody when the test runs as root.
namespace as_user {

constexpr uid_t kNobody = 65534;

// Runs body in a child process under a user id that is not root; dir (the
// child's prefix) is given to that user. The child's report comes back
// through a pipe: empty when every check held. No value when no such user id
// can be had.
std::optional<std::string> RunAsNonRoot(const fs::path& dir,
                                        const std::function<std::string()>& body) {
  if (::geteuid() == 0 && ::chown(dir.c_str(), kNobody, kNobody) != 0) return std::nullopt;
  int out[2];
  if (::pipe(out) != 0) return std::nullopt;
  pid_t pid = ::fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    ::close(out[0]);
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
         ::setresuid(kNobody, kNobody, kNobody) != 0)) {
      ::_exit(77);
    }
    std::string report = body();
    (void)!::write(out[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(out[1]);
  std::string report;
  char buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) report.append(buf, n);
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += "the child ended abnormally\n";
  return report;
}

bool HostWriteBits(const fs::path& host) {
  struct stat st;
  return ::stat(host.c_str(), &st) == 0 && (st.st_mode & 0222) != 0;
}

// Each set applied in turn to the same entry, so that every step starts from
// the one before (read-only plus hidden first: the pair a non-root user lost).
constexpr int kSets[] = {
    win::faReadOnly | win::faHidden,
    win::faHidden | win::faSysFile,
    win::faReadOnly,
    win::faArchive,
    0,
    win::faReadOnly | win::faHidden | win::faSysFile | win::faArchive,
    win::faHidden | win::faArchive,
};

std::string Check(bool ok, const std::string& what) { return ok ? "" : what + "\n"; }

std::string Hex(int attr) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%x", attr);
  return buf;
}

std::string FileRoundTrips(const fs::path& prefix) {
  win::Env env(prefix);
  std::string report;
  win::BinaryFile f;
  if (f.Create(env, "C:\\F.TXT") != 0) return "cannot create C:\\F.TXT\n";
  f.Close();
  for (int attr : kSets) {
    const std::string at = "file " + Hex(attr) + ": ";
    report += Check(win::SetFileAttributes(env, "C:\\F.TXT", attr) == 0, at + "set failed");
    report += Check(win::GetFileAttributes(env, "C:\\F.TXT") == attr,
                    at + "read back " + Hex(win::GetFileAttributes(env, "C:\\F.TXT")));
    const bool read_only = (attr & win::faReadOnly) != 0;
    report += Check(HostWriteBits(env.ToHost("C:\\F.TXT")) != read_only, at + "write bits");
    report += Check((f.OpenReadWrite(env, "C:\\F.TXT") == 0) != read_only, at + "opened");
    f.Close();
  }
  return report;
}

std::string FolderRoundTrips(const fs::path& prefix) {
  win::Env env(prefix);
  std::string report;
  if (win::CreateDir(env, "C:\\DIR") != 0) return "cannot create C:\\DIR\n";
  int n = 0;
  for (int attr : kSets) {
    const std::string at = "folder " + Hex(attr) + ": ";
    report += Check(win::SetFileAttributes(env, "C:\\DIR", attr) == 0, at + "set failed");
    report += Check(win::GetFileAttributes(env, "C:\\DIR") == (attr | win::faDirectory),
                    at + "read back " + Hex(win::GetFileAttributes(env, "C:\\DIR")));
    report += Check(HostWriteBits(env.ToHost("C:\\DIR")), at + "host write bits gone");
    // A read-only folder still takes new files.
    win::BinaryFile f;
    report += Check(f.Create(env, "C:\\DIR\\NEW" + std::to_string(++n) + ".TXT") == 0,
                    at + "no new file");
  }
  return report;
}

class NonRootAttributesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::path probe = dir.path() / "probe";
    std::FILE* f = std::fopen(probe.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    if (::setxattr(probe.c_str(), "user.DOSATTRIB", "0x2", 3, 0) != 0) {
      GTEST_SKIP() << "the host folder keeps no user extended attributes";
    }
    fs::remove(probe);
  }
  void Run(const std::function<std::string(const fs::path&)>& cases) {
    std::optional<std::string> report = RunAsNonRoot(dir.path(), [&] { return cases(dir.path()); });
    if (!report) GTEST_SKIP() << "no user id other than root to run as";
    EXPECT_EQ(*report, "");
  }
  testing_support::TempDir dir;
};

TEST_F(NonRootAttributesTest, FileSetsRoundTripAndReadOnlyTakesTheWriteBits) {
  Run(FileRoundTrips);
}

TEST_F(NonRootAttributesTest, FolderSetsRoundTripAndAReadOnlyFolderTakesNewFiles) {
  Run(FolderRoundTrips);
}

TEST_F(NonRootAttributesTest, AFileOfAnotherUserIsReportedAndLeftAsItWas) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a file of another user";
  // Root's file, readable by all, in the prefix the child will own.
  win::Env env(dir.path());
  win::BinaryFile f;
  ASSERT_EQ(f.Create(env, "C:\\ROOTS.TXT"), 0);
  f.Close();
  fs::permissions(env.ToHost("C:\\ROOTS.TXT"), fs::perms(0644));
  Run([](const fs::path& prefix) {
    win::Env env(prefix);
    return Check(win::SetFileAttributes(env, "C:\\ROOTS.TXT", win::faHidden) == win::kAccessDenied,
                 "not refused") +
           Check(win::GetFileAttributes(env, "C:\\ROOTS.TXT") == win::faArchive, "changed") +
           Check(
               win::SetFileAttributes(env, "C:\\ROOTS.TXT", win::faReadOnly) == win::kAccessDenied,
               "read-only not refused");
  });
}

}  // namespace as_user

}  // namespace
