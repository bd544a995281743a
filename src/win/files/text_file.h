// Pascal-style text files by DOS path.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "win/files/atomic_file.h"

namespace win {

class Env;

// A Pascal text file. Lines end at CR (an LF right after it belongs to the line
// end) and at a lone LF (files written on the host); a Ctrl-Z byte ends the
// input. Written
// lines end in CR LF. Open* report their failure as a DOS error code (the
// checked open of the original); reads and writes that fail afterwards raise
// IoError, which aborts the command. Rewrite writes the new content beside
// the file and puts it in place at Close, so the file is replaced whole or not
// at all.
class TextFile {
 public:
  TextFile() = default;
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Each closes the file first if it is still open (writing its pending
  // output, which may raise IoError).
  int Reset(const Env& env, const std::string& dos_path);  // read
  // Create or replace, write: the output goes to an AtomicFile, renamed over
  // the file when Close succeeds. A read-only file or a folder is refused (5).
  int Rewrite(const Env& env, const std::string& dos_path);
  int Append(const Env& env, const std::string& dos_path);  // write at the end

  // Size of the blocks the input is read in (Pascal's SetTextBuf), 1 to 4096
  // bytes; 4096 unless set.
  void SetTextBuf(size_t bytes);

  // True at the end of the data or at a Ctrl-Z.
  bool Eof();
  // The next line without its line end; at most max_length bytes are kept, the
  // rest of the line is skipped (the line is still consumed whole).
  std::string ReadLn(size_t max_length = std::string::npos);
  // Reads up to count bytes of the current line (no line end), leaving the
  // position inside the line when it is longer: Read(s) of a short string.
  std::string Read(size_t count);
  // True when the next character is a line end (or at Eof).
  bool Eoln();

  void Write(std::string_view text);
  void WriteLn(std::string_view text = {});
  // Writes the buffered output to the file; raises IoError on failure.
  void Flush();
  // Flushes (raising IoError on failure) and closes; a rewritten file is put
  // in place now. A rewrite whose writing failed at any point is dropped, the
  // old file left as it was, and raises IoError again.
  void Close();
  // Closes without writing what is pending; a rewritten file is dropped and
  // the old one stays as it was.
  void Discard();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int Open(const Env& env, const std::string& dos_path, int flags, bool for_output);
  bool Fill();  // refills the input buffer; false at end of data
  int Peek();   // next byte or -1 at end (Ctrl-Z counts as end)

  int fd_ = -1;
  bool output_ = false;
  bool at_ctrl_z_ = false;
  std::string buffer_;
  size_t pos_ = 0;
  size_t read_block_ = 4096;
  AtomicFile replacing_;  // the new content of a Rewrite until Close
  int write_error_ = 0;   // the first failed write of that content
};

}  // namespace win
