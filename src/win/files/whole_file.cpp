#include "win/files/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "win/files/errors.h"
#include "win/files/files.h"
#include "win/files/host_file_posix.h"
#include "win/files/input_file.h"

namespace fs = std::filesystem;

namespace win {

namespace {
// A file larger than this is not read into memory.
constexpr int64_t kMaxWholeFileBytes = 256ll << 20;
}  // namespace

WholeFileWriter::~WholeFileWriter() { Abandon(); }

int WholeFileWriter::Open(const Env& env, const std::string& dos_path) {
  return file_.Create(env, dos_path);
}

int WholeFileWriter::Write(const void* data, size_t count) {
  return file_.Write({static_cast<const char*>(data), count});
}

int WholeFileWriter::SetDosTime(uint32_t packed) {
  if (!file_.IsOpen()) return kInvalidHandle;
  timespec times[2];
  times[0].tv_sec = times[1].tv_sec = UnpackDosDateTime(packed);
  times[0].tv_nsec = times[1].tv_nsec = 0;
  if (::futimens(file_.fd(), times) != 0) return DosErrorFromErrno(errno);
  return kNoError;
}

int WholeFileWriter::SetModeLike(const fs::path& host_file) {
  if (!file_.IsOpen()) return kInvalidHandle;
  struct stat st;
  if (::stat(host_file.c_str(), &st) != 0) return DosErrorFromErrno(errno);
  if (::fchmod(file_.fd(), (st.st_mode & 0777) | 0200) != 0) return DosErrorFromErrno(errno);
  return kNoError;
}

int WholeFileWriter::Commit() {
  if (!file_.IsOpen()) return kInvalidHandle;
  // Installed files go to disk before they take their names.
  if (::fsync(file_.fd()) != 0 && errno != EINVAL) {
    int rc = DosErrorFromErrno(errno);
    file_.Discard();
    return rc;
  }
  return file_.Commit();
}

void WholeFileWriter::Abandon() { file_.Discard(); }

int WriteWholeFile(const Env& env, const std::string& dos_path, std::string_view bytes) {
  WholeFileWriter w;
  int r = w.Open(env, dos_path);
  if (r == kNoError) r = w.Write(bytes.data(), bytes.size());
  if (r == kNoError) r = w.Commit();
  return r;
}

bool ReadWholeFile(const Env& env, const std::string& dos_path, std::string& out) {
  out.clear();
  // Opened as every read of a DOS path is: a file its folder's listing shows
  // is opened through that folder, not looked up again.
  int fd = -1;
  struct stat st;
  if (detail::OpenHost(env, dos_path, O_RDONLY, fd, &st) != kNoError) return false;
  const int rc = ReadOpenedFile(fd, st, out, kMaxWholeFileBytes);
  ::close(fd);
  return rc == kNoError;
}

}  // namespace win
