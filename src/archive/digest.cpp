/*
 * Computes SHA-1 and SHA-256 through libcrypto and writes them as labelled text. The one-call form
 * and Sha1Hasher share Sha1Text, so both spell a digest the same way. A SHA-1 is 20 bytes, which
 * fills 32 base32 characters exactly, so its text has no padding.
 */
#include "archive/digest.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <stdexcept>

namespace archive {

namespace {

std::string Sha1Text(const std::array<unsigned char, 20>& sha) {
  return "sha1:" + Base32(sha.data(), sha.size());
}

}  // namespace

std::array<unsigned char, 20> Sha1(std::string_view bytes) {
  std::array<unsigned char, 20> out;
  SHA1(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out.data());
  return out;
}

std::string Base32(const unsigned char* data, size_t size) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
  std::string out;
  out.reserve((size + 4) / 5 * 8);
  // Old bits may run off the top: at most 12 low bits, 4 left over plus a new byte, are still to
  // be read.
  uint32_t bits = 0;
  int count = 0;
  for (size_t i = 0; i < size; ++i) {
    bits = (bits << 8) | data[i];
    count += 8;
    while (count >= 5) {
      count -= 5;
      out.push_back(kAlphabet[(bits >> count) & 31]);
    }
  }
  // The 1 to 4 bits left are filled up with zeros on the right: the single byte FF gives "7", then
  // 111 as 11100, "4", then six "=".
  if (count > 0) out.push_back(kAlphabet[(bits << (5 - count)) & 31]);
  while (out.size() % 8 != 0) out.push_back('=');
  return out;
}

std::string WarcDigest(std::string_view bytes) { return Sha1Text(Sha1(bytes)); }

std::string Sha256Digest(std::string_view bytes) {
  unsigned char sha[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), sha);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "sha256:";
  for (unsigned char c : sha) {
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
  }
  return out;
}

struct Sha1Hasher::Impl {
  EVP_MD* md = EVP_MD_fetch(nullptr, "SHA1", nullptr);
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  // Both calls accept null, so a constructor that throws still frees whichever half it got.
  ~Impl() {
    EVP_MD_CTX_free(ctx);
    EVP_MD_free(md);
  }
};

Sha1Hasher::Sha1Hasher() : impl_(std::make_unique<Impl>()) {
  if (impl_->md == nullptr || impl_->ctx == nullptr) {
    throw std::runtime_error("libcrypto has no SHA-1");
  }
}

Sha1Hasher::~Sha1Hasher() = default;

std::array<unsigned char, 20> Sha1Hasher::Sha1(std::string_view bytes) {
  std::array<unsigned char, 20> out;
  unsigned int size = 0;
  // Init starts the context afresh, so nothing of an earlier input, even a failed one, reaches
  // this digest. The context is shared by all calls on one hasher, which therefore must not
  // overlap.
  if (EVP_DigestInit_ex2(impl_->ctx, impl_->md, nullptr) != 1 ||
      EVP_DigestUpdate(impl_->ctx, bytes.data(), bytes.size()) != 1 ||
      EVP_DigestFinal_ex(impl_->ctx, out.data(), &size) != 1 || size != out.size()) {
    throw std::runtime_error("SHA-1 failed");
  }
  return out;
}

std::string Sha1Hasher::WarcDigest(std::string_view bytes) { return Sha1Text(Sha1(bytes)); }

}  // namespace archive
