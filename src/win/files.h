// File services of the DOS world: attributes, packed dates, find first/next,
// existence tests and the create/rename/delete operations. All paths are DOS
// paths resolved through an Env.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "win/env.h"

namespace win {

// DOS file attributes.
enum : int {
  faReadOnly = 0x01,
  faHidden = 0x02,
  faSysFile = 0x04,
  faVolumeID = 0x08,
  faDirectory = 0x10,
  faArchive = 0x20,
  faAnyFile = 0x3F,
};

// Packed DOS date and time: date in the high word (year-1980:7, month:4,
// day:5), time in the low word (hour:5, minute:6, seconds/2:5), local time.
uint32_t PackDosDateTime(std::time_t t);
std::time_t UnpackDosDateTime(uint32_t packed);

struct SearchRec {
  std::string Name;  // the name as it lies on the host
  int Attr = 0;
  int64_t Size = 0;
  uint32_t Time = 0;  // packed DOS date and time of the last change
};

// Find first/next with a DOS pattern (* and ? in the last component) and an
// attribute mask: normal files always match; hidden, system and directory
// entries only when their bit is in the mask. Volume labels are never found.
class Finder {
 public:
  Finder();
  ~Finder();
  Finder(const Finder&) = delete;
  Finder& operator=(const Finder&) = delete;
  // Returns 0 and fills rec, or a DOS error (2 no match, 3 no such folder).
  int FindFirst(const Env& env, const std::string& pattern, int attr_mask, SearchRec& rec);
  // Returns 0 and fills rec, or 18 when there are no more entries.
  int FindNext(SearchRec& rec);
  void FindClose();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Attributes of a file or folder, -1 when it does not exist.
int GetFileAttributes(const Env& env, const std::string& dos_path);
// Packed date of a file, -1 when it does not exist (like FileAge).
int64_t FileAge(const Env& env, const std::string& dos_path);
int64_t FileSize(const Env& env, const std::string& dos_path);      // -1 when missing
bool FileExists(const Env& env, const std::string& dos_path);       // a file, not a folder
bool DirectoryExists(const Env& env, const std::string& dos_path);  // a folder

// These return 0 or a DOS error code.
int DeleteFile(const Env& env, const std::string& dos_path);
int RenameFile(const Env& env, const std::string& from, const std::string& to);
// Renames from onto to, replacing a file that is already there (in one step on
// the host, so a reader sees either the old or the new file). A read-only
// file in the way is kept: 5 (access denied).
int ReplaceFile(const Env& env, const std::string& from, const std::string& to);
int CreateDir(const Env& env, const std::string& dos_path);
int RemoveDir(const Env& env, const std::string& dos_path);
// Stores a file's DOS attributes (read-only as the write bits, the others in
// the user.DOSATTRIB extended attribute where the host supports it).
int SetFileAttributes(const Env& env, const std::string& dos_path, int attr);

// A file opened for block reads or writes (the Win32 handle kind).
class BinaryFile {
 public:
  BinaryFile() = default;
  ~BinaryFile();
  BinaryFile(BinaryFile&& other) noexcept;
  BinaryFile& operator=(BinaryFile&& other) noexcept;
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;

  // Each returns 0 or a DOS error code. OpenRead shares the file with other
  // readers and writers; Create makes a new file or empties an existing one.
  int OpenRead(const Env& env, const std::string& dos_path);
  int OpenReadWrite(const Env& env, const std::string& dos_path);
  int Create(const Env& env, const std::string& dos_path);

  // Bytes read (0 at the end), or -1 with LastError() set.
  long Read(void* buffer, long count);
  // Bytes written, or -1 with LastError() set; a short write sets it too.
  long Write(const void* buffer, long count);
  bool Seek(int64_t offset);
  int64_t Size() const;
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  int LastError() const { return last_error_; }

 private:
  int fd_ = -1;
  int last_error_ = 0;
};

// A Pascal text file. Lines end at CR (an LF right after it belongs to the line
// end); a lone LF stays in its line; a Ctrl-Z byte ends the input. Written
// lines end in CR LF. Open* report their failure as a DOS error code (the
// checked open of the original); reads and writes that fail afterwards raise
// IoError, which aborts the command.
class TextFile {
 public:
  TextFile() = default;
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Each closes the file first if it is still open (writing its pending
  // output, which may raise IoError).
  int Reset(const Env& env, const std::string& dos_path);    // read
  int Rewrite(const Env& env, const std::string& dos_path);  // create or empty, write
  int Append(const Env& env, const std::string& dos_path);   // write at the end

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
  // Flushes (raising IoError on failure) and closes.
  void Close();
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
};

}  // namespace win
