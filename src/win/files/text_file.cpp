/*
 * Buffers text reads and writes over one host descriptor. A single buffer_ serves both directions,
 * and output_ tells which: for input, pos_ marks the next byte and Fill brings in another block
 * once Peek has run past the end; for output, it holds bytes until Flush writes them. Reset and
 * Append open the file itself, while Rewrite borrows the descriptor of replacing_, whose content
 * takes the file's place only when Close commits it. A file must be open in the matching
 * direction, or reads and writes raise IoError.
 */
#include "win/files/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "win/files/errors.h"
#include "win/files/host_file_posix.h"

namespace win {

using detail::OpenHost;

namespace {
constexpr size_t kTextBuffer = 4096;
constexpr char kCtrlZ = 0x1A;
// A line ends at CR, CR LF or a lone LF (files written on the host).
bool EndsLineOrInput(char c) { return c == '\r' || c == '\n' || c == kCtrlZ; }
}  // namespace

TextFile::~TextFile() {
  if (replacing_.IsOpen()) {
    // A rewrite that was never closed is not put in place.
    fd_ = -1;
    replacing_.Discard();
  }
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
  pos_ = 0;
  at_ctrl_z_ = false;
  output_ = for_output;
  return OpenHost(env, dos_path, flags, fd_);
}

int TextFile::Reset(const Env& env, const std::string& dos_path) {
  return Open(env, dos_path, O_RDONLY, false);
}

int TextFile::Rewrite(const Env& env, const std::string& dos_path) {
  Close();
  buffer_.clear();
  pos_ = 0;
  at_ctrl_z_ = false;
  output_ = true;
  write_error_ = kNoError;
  int rc = replacing_.Create(env, dos_path);
  // Borrowed, not owned: every path that ends a rewrite sets fd_ to -1 and leaves the closing to
  // replacing_.
  if (rc == kNoError) fd_ = replacing_.fd();
  return rc;
}

int TextFile::Append(const Env& env, const std::string& dos_path) {
  return Open(env, dos_path, O_WRONLY | O_APPEND, true);
}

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

int TextFile::Peek() {
  if (pos_ >= buffer_.size() && !Fill()) return -1;
  if (pos_ >= buffer_.size()) return -1;
  char c = buffer_[pos_];
  if (c == kCtrlZ) {
    // pos_ stays on the Ctrl-Z, so each later Peek ends here again and nothing behind it is read.
    at_ctrl_z_ = true;
    return -1;
  }
  return static_cast<unsigned char>(c);
}

void TextFile::SetTextBuf(size_t bytes) { read_block_ = std::clamp<size_t>(bytes, 1, kTextBuffer); }

bool TextFile::Eof() { return Peek() < 0; }

bool TextFile::Eoln() {
  int c = Peek();
  return c < 0 || c == '\r' || c == '\n';
}

std::string TextFile::Read(size_t count) {
  std::string out;
  while (out.size() < count) {
    int c = Peek();
    if (c < 0 || c == '\r' || c == '\n') break;
    // Take the run of ordinary bytes in the buffer at once.
    size_t end = pos_;
    // Stops at what is still wanted: with count 10, 4 bytes taken and pos_ 100, limit is 106 if
    // the buffer reaches that far.
    size_t limit = std::min(buffer_.size(), pos_ + (count - out.size()));
    while (end < limit && !EndsLineOrInput(buffer_[end])) ++end;
    out.append(buffer_, pos_, end - pos_);
    pos_ = end;
  }
  return out;
}

std::string TextFile::ReadLn(size_t max_length) {
  std::string line;
  for (;;) {
    int c = Peek();
    if (c < 0) return line;
    if (c == '\r') {
      ++pos_;
      // Peek may refill here, so a CR LF split between two blocks still counts as one line end.
      if (Peek() == '\n') ++pos_;
      return line;
    }
    if (c == '\n') {
      ++pos_;
      return line;
    }
    size_t end = pos_;
    while (end < buffer_.size() && !EndsLineOrInput(buffer_[end])) ++end;
    // With max_length 5, a run of 8 bytes adds 5, yet pos_ moves past all 8; later runs of the
    // line add nothing.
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
  // The text is appended before the test, so 4000 pending bytes and 200 new ones go out together
  // as 4200.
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
      buffer_.clear();
      // Kept because the buffer is now empty: a later Close would otherwise flush nothing, succeed
      // and commit incomplete content.
      write_error_ = DosErrorFromErrno(errno);
      throw IoError(write_error_);
    }
    if (n == 0) {
      buffer_.clear();
      write_error_ = kDiskFull;
      throw IoError(write_error_);
    }
    done += static_cast<size_t>(n);
  }
  buffer_.clear();
}

void TextFile::Close() {
  if (fd_ < 0) return;
  if (replacing_.IsOpen()) {
    // A rewrite whose output was not all written is never put in place.
    try {
      if (write_error_ != kNoError) throw IoError(write_error_);
      Flush();
    } catch (const IoError&) {
      Discard();
      throw;
    }
    fd_ = -1;
    if (int rc = replacing_.Commit(); rc != kNoError) throw IoError(rc);
    return;
  }
  // Closes the descriptor on leaving the function, even when Flush throws, so the object never
  // stays open after a failed Close.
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

void TextFile::Discard() {
  buffer_.clear();
  if (replacing_.IsOpen()) {
    fd_ = -1;
    replacing_.Discard();
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace win
