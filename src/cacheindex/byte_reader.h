// The scanner's byte reader: the file is read in blocks of 4096 bytes, one
// after the other, and handed out one byte at a time. Once a read has returned
// 0 (end) or less (failure) the file is never read again, and every request
// hands out the first byte of the last block that held data (0 when none did).
//
// For the scanner's fast paths the reader can also read ahead: Ahead(n) goes
// on reading blocks (the same reads, in the same order, that the byte requests
// would make) until n unread bytes lie in one piece. That changes only when
// the reads happen, never what the byte requests hand out.
#pragma once

#include <cstring>
#include <functional>

namespace cacheindex {

class ByteReader {
 public:
  static constexpr long kBlock = 4096;
  // The most that Ahead() can be asked for.
  static constexpr long kMaxAhead = 1024;

  // Reads up to count bytes into buffer: the number read, 0 at the end,
  // negative on failure.
  using ReadBlock = std::function<long(unsigned char* buffer, long count)>;

  explicit ByteReader(ReadBlock read) : read_(std::move(read)) {}
  ByteReader(const ByteReader&) = delete;
  ByteReader& operator=(const ByteReader&) = delete;
  ByteReader(ByteReader&&) = default;

  // The next byte.
  unsigned char Next() {
    if (pos_ >= fill_) return NextBlock();
    return buf_[pos_++];
  }
  // Data remains until a byte is requested after the last read gave nothing.
  bool Remains() const { return remains_; }

  // The bytes read but not handed out yet, [Unread(), Unread() + UnreadCount()).
  // Skip(n) hands out n of them at once (n <= UnreadCount()).
  const unsigned char* Unread() const { return buf_ + pos_; }
  long UnreadCount() const { return fill_ - pos_; }
  void Skip(long n) { pos_ += n; }

  // Reads blocks until at least n (<= kMaxAhead) bytes are unread or the file
  // is done; returns UnreadCount(). Pointers from Unread() are invalid after it.
  long Ahead(long n) {
    while (fill_ - pos_ < n && last_fill_ >= 1) ReadOneBlock();
    return fill_ - pos_;
  }

 private:
  unsigned char NextBlock() {
    if (last_fill_ >= 1) ReadOneBlock();
    if (pos_ < fill_) return buf_[pos_++];
    remains_ = false;
    return last_first_;
  }
  // One read of a block, appended after the unread bytes.
  void ReadOneBlock() {
    if (fill_ + kBlock > kCapacity) {
      std::memmove(buf_, buf_ + pos_, static_cast<size_t>(fill_ - pos_));
      fill_ -= pos_;
      pos_ = 0;
    }
    last_fill_ = read_(buf_ + fill_, kBlock);
    if (last_fill_ > 0) {
      last_first_ = buf_[fill_];
      fill_ += last_fill_;
    }
  }

  static constexpr long kCapacity = kMaxAhead + kBlock;

  ReadBlock read_;
  long pos_ = 0;        // first unread byte
  long fill_ = 0;       // end of the unread bytes
  long last_fill_ = 1;  // what the last read returned; below 1 once the file is done
  bool remains_ = true;
  unsigned char last_first_ = 0;  // first byte of the last block that held data
  unsigned char buf_[kCapacity] = {};
};

}  // namespace cacheindex
