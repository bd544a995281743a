/*
 * Carries out DOS-style file services on a POSIX host: each DOS path goes through Env::ToHost, and
 * failures come back as DOS error codes, or as -1, false or an IoError where the call has no code
 * to return. Attributes are put together by AttrOf from mode bits, an extended attribute and the
 * name, and both the searches and the attribute queries use it. A Finder takes its list of names
 * in FindFirst and hands them out through FindNext. BinaryFile and TextFile both open through
 * OpenHost, but BinaryFile passes bytes straight to the descriptor, while TextFile keeps one
 * buffer for either reading or writing, so its output reaches the host only on a flush or close.
 */
#include "win/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "win/errors.h"
#include "win/host_dir.h"

namespace fs = std::filesystem;

namespace win {

namespace {

// An errno of a failed open, refined the way DOS tells a missing file from a
// missing folder.
int OpenError(const fs::path& host, int err) {
  if (err == ENOENT) {
    struct stat st;
    if (::stat(host.parent_path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNotFound;
    return kFileNotFound;
  }
  return DosErrorFromErrno(err);
}

// Gives -1 when the attribute is absent, empty, too long for the buffer or not in 0x form, so that
// AttrOf can tell "nothing stored" from a stored 0.
int XattrBits(const fs::path& host) {
  char buf[64];
  ssize_t n = ::getxattr(host.c_str(), "user.DOSATTRIB", buf, sizeof buf - 1);
  if (n <= 0) return -1;
  // getxattr adds no terminator, and strtol needs one; the byte held back from the size passed
  // above leaves room for it.
  buf[n] = '\0';
  if (n >= 2 && buf[0] == '0' && (buf[1] == 'x' || buf[1] == 'X')) {
    return static_cast<int>(std::strtol(buf + 2, nullptr, 16)) & 0x3F;
  }
  return -1;
}

// Read-only comes from the mode bits alone, even if the stored value has that bit. Without a
// stored value a file counts as archive and a folder does not. A leading dot hides an entry
// whatever is stored.
int AttrOf(const fs::path& host, const std::string& name, const struct stat& st) {
  int attr = 0;
  if (S_ISDIR(st.st_mode)) attr |= faDirectory;
  if ((st.st_mode & 0222) == 0) attr |= faReadOnly;
  int x = XattrBits(host);
  if (x >= 0) {
    attr |= x & (faHidden | faSysFile | faArchive);
  } else if (!S_ISDIR(st.st_mode)) {
    attr |= faArchive;
  }
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attr |= faHidden;
  return attr;
}

// Windows wildcard match, case-blind: * any run, ? any one character.
bool WildMatch(std::string_view pat, std::string_view name) {
  // star is the place of the last * seen and mark the first name position not yet given to it. On
  // a mismatch the * takes one more character and matching resumes after it. With *.TXT and
  // a.b.txt, the first dot fails at b, so the * grows to "a.b" and the rest matches.
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  while (n < name.size()) {
    if (p < pat.size() && (pat[p] == '?' || up(pat[p]) == up(name[n]))) {
      ++p;
      ++n;
    } else if (p < pat.size() && pat[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  // The name is used up, so what is left of the pattern must be able to match nothing. *.* thus
  // finds README, as the dot is followed by *, and "foo." finds foo, but a.txt does not find a.
  while (p < pat.size() && (pat[p] == '*' || pat[p] == '?' || pat[p] == '.')) {
    if (pat[p] == '.' && p + 1 < pat.size() && pat[p + 1] != '*') return false;
    ++p;
  }
  return p == pat.size();
}

bool StatHost(const fs::path& host, struct stat& st) { return ::stat(host.c_str(), &st) == 0; }

}  // namespace

// The date fills the high 16 bits and the time the low 16, so packed values compare in time order.
// Local time 2024-03-05 14:30:11 gives date 44<<9 | 3<<5 | 5 = 0x5865 and time 14<<11 | 30<<5 | 5
// = 0x73C5, together 0x586573C5.
uint32_t PackDosDateTime(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  int year = tm.tm_year + 1900;
  // The year field counts from 1980 and cannot go below it, so earlier times become midnight of 1
  // January 1980.
  if (year < 1980) return (0u << 25) | (1u << 21) | (1u << 16);
  // Seven bits of year end at 1980 + 127.
  if (year > 2107) year = 2107;
  uint32_t date = (static_cast<uint32_t>(year - 1980) << 9) |
                  (static_cast<uint32_t>(tm.tm_mon + 1) << 5) | static_cast<uint32_t>(tm.tm_mday);
  // Five bits hold the seconds in steps of two, so an odd second is rounded down and does not
  // survive a round trip.
  uint32_t time = (static_cast<uint32_t>(tm.tm_hour) << 11) |
                  (static_cast<uint32_t>(tm.tm_min) << 5) | static_cast<uint32_t>(tm.tm_sec / 2);
  return (date << 16) | time;
}

std::time_t UnpackDosDateTime(uint32_t packed) {
  std::tm tm{};
  uint32_t date = packed >> 16, time = packed & 0xFFFF;
  // tm_year counts from 1900, hence the 80 added to a field that counts from 1980.
  tm.tm_year = static_cast<int>((date >> 9) & 0x7F) + 80;
  tm.tm_mon = static_cast<int>((date >> 5) & 0x0F) - 1;
  tm.tm_mday = static_cast<int>(date & 0x1F);
  tm.tm_hour = static_cast<int>((time >> 11) & 0x1F);
  tm.tm_min = static_cast<int>((time >> 5) & 0x3F);
  tm.tm_sec = static_cast<int>(time & 0x1F) * 2;
  // Lets mktime work out whether summer time applied on that date; a fixed 0 would shift summer
  // times by the offset.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

// ---------------------------------------------------------------- Finder

struct Finder::State {
  fs::path dir;
  std::vector<std::string> names;
  size_t next = 0;
  int mask = 0;
};

Finder::Finder() = default;
Finder::~Finder() = default;

int Finder::FindFirst(const Env& env, const std::string& pattern, int attr_mask, SearchRec& rec) {
  // The old search goes first, so a FindFirst that fails early leaves no state and FindNext then
  // reports kNoMoreFiles.
  FindClose();
  std::string full = env.FullPath(pattern);
  if (full.empty()) return kPathNotFound;
  size_t cut = full.rfind('\\');
  std::string dir_part = full.substr(0, cut + 1);
  std::string name_part = full.substr(cut + 1);
  if (name_part.empty()) return kFileNotFound;  // a drive root names no entry
  fs::path dir = env.ToHost(dir_part);
  struct stat st;
  if (dir.empty() || !StatHost(dir, st) || !S_ISDIR(st.st_mode)) return kPathNotFound;
  auto s = std::make_unique<State>();
  s->dir = dir;
  s->mask = attr_mask;
  // Without a wildcard the folder is not walked here: one case-blind lookup yields the single
  // candidate, which still has to pass the attribute mask in FindNext.
  bool wild = name_part.find_first_of("*?") != std::string::npos;
  if (!wild) {
    if (auto found = detail::FindEntryNoCase(dir, name_part)) s->names.push_back(*found);
  } else {
    bool root = dir_part.size() == 3;
    if (DIR* d = ::opendir(dir.c_str())) {
      while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (root && (n == "." || n == "..")) continue;
        if (WildMatch(name_part, n)) s->names.push_back(n);
      }
      ::closedir(d);
    }
    // readdir gives no useful order. The first test puts "." before everything and ".." after only
    // "."; the second keeps other names behind both, which std::sort needs for a consistent order.
    std::sort(s->names.begin(), s->names.end(), [](const std::string& a, const std::string& b) {
      if (a == "." || a == "..") return b != "." && (a == "." || b != "..");
      if (b == "." || b == "..") return false;
      return detail::UpperName(a) < detail::UpperName(b);
    });
  }
  // Has to be in place before FindNext, which reads the search from state_.
  state_ = std::move(s);
  int r = FindNext(rec);
  return r == kNoMoreFiles ? kFileNotFound : r;
}

int Finder::FindNext(SearchRec& rec) {
  if (!state_) return kNoMoreFiles;
  // Only these four kinds can be held back, and only when the mask lacks their bit. Read-only and
  // archive are not among them, so such entries come through with a mask of 0.
  const int excluded = ~state_->mask & (faHidden | faSysFile | faVolumeID | faDirectory);
  while (state_->next < state_->names.size()) {
    const std::string& name = state_->names[state_->next++];
    fs::path host = state_->dir / name;
    struct stat st;
    // The names were collected earlier: one deleted since, or a link whose target is gone, is
    // passed over without ending the search.
    if (!StatHost(host, st)) continue;
    int attr = AttrOf(host, name, st);
    if ((attr & excluded) != 0) continue;
    rec.Name = name;
    rec.Attr = attr;
    rec.Size = S_ISDIR(st.st_mode) ? 0 : static_cast<int64_t>(st.st_size);
    rec.Time = PackDosDateTime(st.st_mtime);
    return kNoError;
  }
  return kNoMoreFiles;
}

void Finder::FindClose() { state_.reset(); }

// ---------------------------------------------------------------- file tests

int GetFileAttributes(const Env& env, const std::string& dos_path) {
  fs::path host = env.ToHost(dos_path);
  struct stat st;
  if (host.empty() || !StatHost(host, st)) return -1;
  return AttrOf(host, host.filename().string(), st);
}

// The result is wider than the packed value because dates from 2044 on set its top bit; in 64 bits
// they stay positive and distinct from the -1 for a missing file or a folder.
int64_t FileAge(const Env& env, const std::string& dos_path) {
  fs::path host = env.ToHost(dos_path);
  struct stat st;
  if (host.empty() || !StatHost(host, st) || S_ISDIR(st.st_mode)) return -1;
  return PackDosDateTime(st.st_mtime);
}

int64_t FileSize(const Env& env, const std::string& dos_path) {
  fs::path host = env.ToHost(dos_path);
  struct stat st;
  if (host.empty() || !StatHost(host, st) || S_ISDIR(st.st_mode)) return -1;
  return st.st_size;
}

bool FileExists(const Env& env, const std::string& dos_path) {
  int a = GetFileAttributes(env, dos_path);
  return a >= 0 && (a & faDirectory) == 0;
}

bool DirectoryExists(const Env& env, const std::string& dos_path) {
  int a = GetFileAttributes(env, dos_path);
  return a >= 0 && (a & faDirectory) != 0;
}

int DeleteFile(const Env& env, const std::string& dos_path) {
  fs::path host = env.ToHost(dos_path);
  if (host.empty()) return kPathNotFound;
  struct stat st;
  // lstat looks at a link itself, so a link to a folder is removed as an entry and not refused as
  // a folder.
  if (::lstat(host.c_str(), &st) != 0) return OpenError(host, errno);
  if (S_ISDIR(st.st_mode)) return kAccessDenied;
  // unlink asks for write permission on the folder, not on the file, so without this test a
  // read-only file would be deleted.
  if ((st.st_mode & 0222) == 0) return kAccessDenied;  // the read-only attribute
  if (::unlink(host.c_str()) != 0) return DosErrorFromErrno(errno);
  return kNoError;
}

int RenameFile(const Env& env, const std::string& from, const std::string& to) {
  fs::path src = env.ToHost(from);
  fs::path dst = env.ToHost(to);
  if (src.empty() || dst.empty()) return kPathNotFound;
  struct stat from_st, to_st;
  if (::lstat(src.c_str(), &from_st) != 0) return OpenError(src, errno);
  // With lstat even a dangling link counts as an existing target; rename would otherwise replace
  // it silently.
  if (::lstat(dst.c_str(), &to_st) == 0) {
    // Onto another file is refused; onto itself in another spelling renames
    // it to that spelling, as a case-blind file system does.
    if (from_st.st_dev != to_st.st_dev || from_st.st_ino != to_st.st_ino) return kAlreadyExists;
    // The last component is taken from the DOS path as the caller wrote it, since dst may carry
    // the spelling already on the host. Renaming readme.txt to README.TXT then really changes the
    // case.
    std::string full = env.FullPath(to);
    dst = dst.parent_path() / full.substr(full.rfind('\\') + 1);
  }
  // The source was seen just above, so ENOENT here points to the target's side, and OpenError
  // checks that folder.
  if (::rename(src.c_str(), dst.c_str()) != 0) return OpenError(dst, errno);
  return kNoError;
}

// Unlike RenameFile, lets an existing target go: rename swaps the new file in as one step, so a
// reader finds either the old content or the new. Both paths must lie on the same file system.
int ReplaceFile(const Env& env, const std::string& from, const std::string& to) {
  fs::path src = env.ToHost(from);
  fs::path dst = env.ToHost(to);
  if (src.empty() || dst.empty()) return kPathNotFound;
  // A read-only file is not replaced, as it could not be emptied either.
  struct stat st;
  if (::stat(dst.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && (st.st_mode & 0222) == 0) {
    return kAccessDenied;
  }
  if (::rename(src.c_str(), dst.c_str()) != 0) return OpenError(dst, errno);
  return kNoError;
}

int CreateDir(const Env& env, const std::string& dos_path) {
  fs::path host = env.ToHost(dos_path);
  if (host.empty()) return kPathNotFound;
  if (::mkdir(host.c_str(), 0777) != 0) {
    // For mkdir ENOENT means that a parent folder is missing, so it maps to the path error and not
    // to the file error.
    return errno == ENOENT ? kPathNotFound : DosErrorFromErrno(errno);
  }
  return kNoError;
}

int RemoveDir(const Env& env, const std::string& dos_path) {
  fs::path host = env.ToHost(dos_path);
  if (host.empty()) return kPathNotFound;
  if (::rmdir(host.c_str()) != 0) return errno == ENOENT ? kPathNotFound : DosErrorFromErrno(errno);
  return kNoError;
}

int SetFileAttributes(const Env& env, const std::string& dos_path, int attr) {
  fs::path host = env.ToHost(dos_path);
  struct stat st;
  if (host.empty() || !StatHost(host, st)) return kFileNotFound;
  mode_t mode = st.st_mode & 07777;
  // Setting read-only takes the write bit from owner, group and others; clearing it gives back
  // only the owner's. A 0666 file set and then cleared therefore ends as 0644.
  mode = (attr & faReadOnly) ? (mode & ~0222) : (mode | 0200);
  if (::chmod(host.c_str(), mode) != 0) return DosErrorFromErrno(errno);
  char buf[16];
  int n = std::snprintf(buf, sizeof buf, "0x%x",
                        attr & (faHidden | faSysFile | faArchive | faReadOnly));
  ::setxattr(host.c_str(), "user.DOSATTRIB", buf, static_cast<size_t>(n),
             0);  // optional on the host
  return kNoError;
}

// ---------------------------------------------------------------- BinaryFile

BinaryFile::~BinaryFile() { Close(); }

BinaryFile::BinaryFile(BinaryFile&& other) noexcept
    : fd_(other.fd_), last_error_(other.last_error_) {
  // The descriptor has one owner; left in place, it would be closed a second time by the
  // destructor of other.
  other.fd_ = -1;
}

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
  if (this != &other) {
    // Releases the descriptor held so far, which would leak once overwritten. The self test above
    // keeps an object from closing the file it is about to keep.
    Close();
    fd_ = other.fd_;
    last_error_ = other.last_error_;
    other.fd_ = -1;
  }
  return *this;
}

namespace {
// Shared by both file classes. A path that cannot be examined still goes on to open, which creates
// the file if flags ask for it or supplies the errno. On failure fd is left negative, which the
// classes take as closed.
int OpenHost(const Env& env, const std::string& dos_path, int flags, int& fd) {
  fd = -1;
  fs::path host = env.ToHost(dos_path);
  if (host.empty()) return kPathNotFound;
  struct stat st;
  if (StatHost(host, st)) {
    // Needed for reading above all, as POSIX lets a folder be opened read-only and would fail only
    // at the first read.
    if (S_ISDIR(st.st_mode)) return kAccessDenied;
    // Tested by hand because a privileged process may open a file for writing whatever its mode
    // bits say.
    if ((flags & O_ACCMODE) != O_RDONLY && (st.st_mode & 0222) == 0) return kAccessDenied;
  }
  fd = ::open(host.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return OpenError(host, errno);
  return kNoError;
}
}  // namespace

int BinaryFile::OpenRead(const Env& env, const std::string& dos_path) {
  Close();
  return last_error_ = OpenHost(env, dos_path, O_RDONLY, fd_);
}

int BinaryFile::OpenReadWrite(const Env& env, const std::string& dos_path) {
  Close();
  return last_error_ = OpenHost(env, dos_path, O_RDWR, fd_);
}

int BinaryFile::Create(const Env& env, const std::string& dos_path) {
  Close();
  return last_error_ = OpenHost(env, dos_path, O_WRONLY | O_CREAT | O_TRUNC, fd_);
}

// Repeats short reads until count bytes are in, so a result below count means the end of the file.
// An error gives -1 even after some bytes arrived, and the file position has then already moved. A
// success leaves last_error_ as it was.
long BinaryFile::Read(void* buffer, long count) {
  if (fd_ < 0) {
    last_error_ = kInvalidHandle;
    return -1;
  }
  long total = 0;
  while (total < count) {
    ssize_t n = ::read(fd_, static_cast<char*>(buffer) + total, static_cast<size_t>(count - total));
    if (n < 0) {
      if (errno == EINTR) continue;
      last_error_ = errno == EISDIR ? kAccessDenied : kReadFault;
      return -1;
    }
    if (n == 0) break;
    total += n;
  }
  return total;
}

long BinaryFile::Write(const void* buffer, long count) {
  if (fd_ < 0) {
    last_error_ = kInvalidHandle;
    return -1;
  }
  long total = 0;
  while (total < count) {
    ssize_t n =
        ::write(fd_, static_cast<const char*>(buffer) + total, static_cast<size_t>(count - total));
    if (n < 0) {
      if (errno == EINTR) continue;
      last_error_ = DosErrorFromErrno(errno);
      return -1;
    }
    // Without progress the loop would never end, so a write of nothing is taken as a full disk.
    if (n == 0) {
      last_error_ = kDiskFull;
      return -1;
    }
    total += n;
  }
  return total;
}

// Counts from the start of the file and accepts places beyond its end. A failure shows only in the
// result, not in last_error_.
bool BinaryFile::Seek(int64_t offset) {
  return fd_ >= 0 && ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

int64_t BinaryFile::Size() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

void BinaryFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  // Marks the file closed, so a second Close, or the destructor after it, does nothing.
  fd_ = -1;
}

// ---------------------------------------------------------------- TextFile

namespace {
constexpr size_t kTextBuffer = 4096;
constexpr char kCtrlZ = 0x1A;
}  // namespace

// Does not go through Close, because Flush may throw and an exception leaving a destructor ends
// the program. Callers who need to know that the last output was written must call Close
// themselves.
TextFile::~TextFile() {
  if (fd_ >= 0) {
    if (output_ && !buffer_.empty()) {
      // Best effort: errors here have no one left to report them to.
      (void)!::write(fd_, buffer_.data(), buffer_.size());
    }
    ::close(fd_);
  }
}

int TextFile::Open(const Env& env, const std::string& dos_path, int flags, bool for_output) {
  // A file still open is closed first, its pending output written.
  Close();
  buffer_.clear();
  // Close leaves pos_ where reading stopped; kept, it would skip that many bytes of the new file.
  pos_ = 0;
  at_ctrl_z_ = false;
  output_ = for_output;
  return OpenHost(env, dos_path, flags, fd_);
}

int TextFile::Reset(const Env& env, const std::string& dos_path) {
  return Open(env, dos_path, O_RDONLY, false);
}

int TextFile::Rewrite(const Env& env, const std::string& dos_path) {
  return Open(env, dos_path, O_WRONLY | O_CREAT | O_TRUNC, true);
}

int TextFile::Append(const Env& env, const std::string& dos_path) {
  // Has no O_CREAT, so appending to a missing file is an error and does not create it.
  return Open(env, dos_path, O_WRONLY | O_APPEND, true);
}

// Drops the bytes already consumed and adds one block; false means the end of the input. Being the
// only way to more data, it is also where reading a closed file or an output file is caught.
bool TextFile::Fill() {
  if (fd_ < 0) throw IoError(kFileNotOpen);
  if (output_) throw IoError(kFileNotOpenForInput);
  if (at_ctrl_z_) return false;
  buffer_.erase(0, pos_);
  pos_ = 0;
  char chunk[kTextBuffer];
  for (;;) {
    ssize_t n = ::read(fd_, chunk, std::min(sizeof chunk, read_block_));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IoError(errno == EISDIR ? kAccessDenied : kReadFault);
    }
    if (n == 0) return !buffer_.empty();
    buffer_.append(chunk, static_cast<size_t>(n));
    return true;
  }
}

// Looks at the next byte without consuming it, refilling when the buffer is used up. Ctrl-Z ends
// the text even if bytes follow: pos_ stays on it, so each later call gives -1 again.
int TextFile::Peek() {
  if (pos_ >= buffer_.size() && !Fill()) return -1;
  if (pos_ >= buffer_.size()) return -1;
  char c = buffer_[pos_];
  if (c == kCtrlZ) {
    at_ctrl_z_ = true;
    return -1;
  }
  // Through unsigned char a byte 0xFF becomes 255 and is not mistaken for the -1 of the end.
  return static_cast<unsigned char>(c);
}

// A block of 0 would make read return 0, which Fill takes for the end of the file; the upper bound
// is the size of the chunk in Fill.
void TextFile::SetTextBuf(size_t bytes) { read_block_ = std::clamp<size_t>(bytes, 1, kTextBuffer); }

bool TextFile::Eof() { return Peek() < 0; }

bool TextFile::Eoln() {
  int c = Peek();
  return c < 0 || c == '\r';
}

// Stops before a carriage return and leaves it there, so further calls give an empty string until
// ReadLn steps over the line end.
std::string TextFile::Read(size_t count) {
  std::string out;
  while (out.size() < count) {
    int c = Peek();
    if (c < 0 || c == '\r') break;
    // Take the run of ordinary bytes in the buffer at once.
    size_t end = pos_;
    // Peek has just shown an ordinary byte at pos_, so each round takes at least one. With
    // "AB\rCD" and a count of 5 the limit is 5, but the run ends at 2 and "AB" is returned.
    size_t limit = std::min(buffer_.size(), pos_ + (count - out.size()));
    while (end < limit && buffer_[end] != '\r' && buffer_[end] != kCtrlZ) ++end;
    out.append(buffer_, pos_, end - pos_);
    pos_ = end;
  }
  return out;
}

// Consumes the whole line but keeps at most max_length bytes: 3 on "HELLO\r\n" returns "HEL" and
// leaves the position after the line feed. An empty result may be a blank line or the end of the
// file; Eof tells which.
std::string TextFile::ReadLn(size_t max_length) {
  std::string line;
  for (;;) {
    int c = Peek();
    if (c < 0) return line;
    if (c == '\r') {
      ++pos_;
      // Peek refills if the carriage return was the last byte of a block, so a pair split between
      // two reads still counts as one line end. A carriage return alone ends a line too.
      if (Peek() == '\n') ++pos_;
      return line;
    }
    size_t end = pos_;
    while (end < buffer_.size() && buffer_[end] != '\r' && buffer_[end] != kCtrlZ) ++end;
    if (line.size() < max_length) {
      line.append(buffer_, pos_, std::min(end - pos_, max_length - line.size()));
    }
    pos_ = end;
  }
}

void TextFile::Write(std::string_view text) {
  if (fd_ < 0) throw IoError(kFileNotOpen);
  if (!output_) throw IoError(kFileNotOpenForOutput);
  buffer_.append(text);
  if (buffer_.size() >= kTextBuffer) Flush();
}

void TextFile::WriteLn(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void TextFile::Flush() {
  if (fd_ < 0) throw IoError(kFileNotOpen);
  if (!output_) return;
  size_t done = 0;
  while (done < buffer_.size()) {
    ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // The unwritten text is given up before the throw; otherwise the next Flush or Close would
      // send the part already written again.
      buffer_.clear();
      throw IoError(DosErrorFromErrno(errno));
    }
    if (n == 0) {
      buffer_.clear();
      throw IoError(kDiskFull);
    }
    done += static_cast<size_t>(n);
  }
  buffer_.clear();
}

void TextFile::Close() {
  if (fd_ < 0) return;
  // Closes the descriptor on every way out, also when Flush throws. Holding fd_ by reference, it
  // sets the member to -1 as well, so the object is closed even after a failed flush.
  struct Closer {
    int& fd;
    ~Closer() {
      ::close(fd);
      fd = -1;
    }
  } closer{fd_};
  if (output_) Flush();
  buffer_.clear();
}

}  // namespace win
