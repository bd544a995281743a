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
#include <memory>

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
    return buffer_->bytes[pos_++];
  }
  // Data remains until a byte is requested after the last read gave nothing.
  bool Remains() const { return remains_; }

  // The bytes read but not handed out yet, [Unread(), Unread() + UnreadCount()).
  // Skip(n) hands out n of them at once (n <= UnreadCount()). Once a byte has
  // been handed out, the last one lies in front of them, at Unread()[-1].
  const unsigned char* Unread() const { return buffer_->bytes + pos_; }
  long UnreadCount() const { return fill_ - pos_; }
  void Skip(long n) { pos_ += n; }

  // Reads blocks until at least n (<= kMaxAhead) bytes are unread or the file
  // is done; returns UnreadCount(). Pointers from Unread() are invalid after it.
  // Once it has to read, it goes on while a whole block fits: the reads come
  // in runs, and the search between them runs longer undisturbed.
  long Ahead(long n) {
    if (fill_ - pos_ >= n) return fill_ - pos_;
    while (last_fill_ >= 1 && (fill_ - pos_ < n || fill_ + kBlock <= kCapacity)) ReadOneBlock();
    return fill_ - pos_;
  }

 private:
  unsigned char NextBlock() {
    if (last_fill_ >= 1) ReadOneBlock();
    if (pos_ < fill_) return buffer_->bytes[pos_++];
    remains_ = false;
    return last_first_;
  }
  // One read of a block, appended after the unread bytes. Where the block
  // does not fit, the unread bytes (fewer than kMaxAhead) and the byte last
  // handed out move to end at kMaxAhead, so that the reads of whole blocks
  // land on aligned addresses: the copy into the buffer then runs at full
  // speed.
  void ReadOneBlock() {
    if (fill_ + kBlock > kCapacity) {
      const long unread = fill_ - pos_;
      const long kept = pos_ > 0 ? 1 : 0;
      std::memmove(buffer_->bytes + kMaxAhead - unread - kept, buffer_->bytes + pos_ - kept,
                   static_cast<size_t>(unread + kept));
      pos_ = kMaxAhead - unread;
      fill_ = kMaxAhead;
    }
    last_fill_ = read_(buffer_->bytes + fill_, kBlock);
    if (last_fill_ > 0) {
      last_first_ = buffer_->bytes[fill_];
      fill_ += last_fill_;
    }
  }

  // Room for the bytes read ahead and a run of blocks after them. 31 blocks
  // keep the buffer below 128 KiB: an allocator serves it from its size
  // classes instead of mapping fresh pages for every reader (the sanitizer
  // builds do that above 128 KiB, which set the pace of the fuzz target), and
  // the search is as fast as with runs of 64.
  static constexpr long kBlocksPerRun = 31;
  static constexpr long kCapacity = kMaxAhead + kBlocksPerRun * kBlock;

  ReadBlock read_;
  long pos_ = 0;        // first unread byte
  long fill_ = 0;       // end of the unread bytes
  long last_fill_ = 1;  // what the last read returned; below 1 once the file is done
  bool remains_ = true;
  unsigned char last_first_ = 0;  // first byte of the last block that held data
  // On the heap: a run of blocks is too large for a stack.
  struct alignas(64) Buffer {
    unsigned char bytes[kCapacity];
  };
  // Not zeroed: only bytes read into it are ever handed out.
  std::unique_ptr<Buffer> buffer_ = std::make_unique_for_overwrite<Buffer>();
  static_assert(sizeof(Buffer) < 128 * 1024);
};

}  // namespace cacheindex
