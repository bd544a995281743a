// The digests the web archive formats use, from libcrypto: SHA-1 in base32
// for WARC records, SHA-256 in hex for the package's files.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace archive {

std::array<unsigned char, 20> Sha1(std::string_view bytes);
// "sha1:" and the base32 (RFC 4648, upper case) of the SHA-1 of bytes.
std::string WarcDigest(std::string_view bytes);
// "sha256:" and the lower-case hex of the SHA-256 of bytes.
std::string Sha256Digest(std::string_view bytes);
// Base32 as RFC 4648 writes it, padded with "=".
std::string Base32(const unsigned char* data, size_t size);

// SHA-1 for many inputs: the algorithm looked up and its context made once,
// not for every input as the one-call form does.
class Sha1Hasher {
 public:
  Sha1Hasher();
  ~Sha1Hasher();
  Sha1Hasher(const Sha1Hasher&) = delete;
  Sha1Hasher& operator=(const Sha1Hasher&) = delete;

  std::array<unsigned char, 20> Sha1(std::string_view bytes);
  // As WarcDigest above.
  std::string WarcDigest(std::string_view bytes);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace archive
