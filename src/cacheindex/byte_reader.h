// The scanner's byte reader: a 4096-byte block buffer with a read position and
// a fill count. Once a read has returned 0 (end) or less (failure) the file is
// never read again, and every request hands out the buffer's first byte.
#pragma once

#include <cstring>
#include <functional>

namespace cacheindex {

class ByteReader {
 public:
  static constexpr long kBlock = 4096;
  // Reads up to count bytes into buffer: the number read, 0 at the end,
  // negative on failure.
  using ReadBlock = std::function<long(unsigned char* buffer, long count)>;

  explicit ByteReader(ReadBlock read) : read_(std::move(read)) {}

  // The next byte.
  unsigned char Next() {
    if (pos_ >= fill_) Refill();
    ++pos_;
    return buf_[pos_ - 1];
  }
  // Data remains while the last read gave at least one byte.
  bool Remains() const { return fill_ > 0; }

  // For the scanner's fast paths: the bytes of the current block that have not
  // been handed out yet, [Unread(), Unread() + UnreadCount()). Skip(n) hands
  // out n of them at once (n <= UnreadCount()).
  const unsigned char* Unread() const { return buf_ + pos_; }
  long UnreadCount() const { return fill_ > pos_ ? fill_ - pos_ : 0; }
  void Skip(long n) { pos_ += n; }

 private:
  void Refill() {
    if (fill_ >= 1) fill_ = read_(buf_, kBlock);
    pos_ = 0;
  }

  ReadBlock read_;
  unsigned char buf_[kBlock] = {};
  long pos_ = 1;   // bytes of the block handed out so far (position of the current byte)
  long fill_ = 1;  // bytes in the block; 0 or less once the file is done
};

}  // namespace cacheindex
