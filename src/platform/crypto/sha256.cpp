/*
 * Computes SHA-256 through libcrypto, either in one call or over parts fed to a stream that owns
 * its digest context, and turns any library failure into an exception instead of a result.
 */
#include "platform/crypto/sha256.hpp"

#include <openssl/evp.h>

#include <stdexcept>

namespace vornask::platform::crypto {

namespace {

[[noreturn]] void fail() { throw std::runtime_error("SHA-256 digest failed"); }

}  // namespace

struct Sha256Stream::Ctx {
  EVP_MD_CTX* md = EVP_MD_CTX_new();
  ~Ctx() { EVP_MD_CTX_free(md); }
};

Sha256 sha256(std::span<const std::uint8_t> bytes) {
  Sha256 out{};
  unsigned int len = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &len, EVP_sha256(), nullptr) != 1 || len != out.size()) {
    fail();
  }
  return out;
}

std::string to_hex(const Sha256& d) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex(d.size() * 2, '0');
  for (std::size_t i = 0; i < d.size(); ++i) {
    // The high nibble goes first, so byte 0xAF becomes "af".
    hex[2 * i] = digits[d[i] >> 4];
    hex[2 * i + 1] = digits[d[i] & 0xF];
  }
  return hex;
}

std::string sha256_hex(std::span<const std::uint8_t> bytes) { return to_hex(sha256(bytes)); }

Sha256Stream::Sha256Stream() : ctx_(std::make_unique<Ctx>()) {
  // Throwing here leaks nothing: ctx_ is already constructed, so its destructor frees the context,
  // and EVP_MD_CTX_free accepts null.
  if (ctx_->md == nullptr || EVP_DigestInit_ex(ctx_->md, EVP_sha256(), nullptr) != 1) fail();
}

Sha256Stream::~Sha256Stream() = default;

void Sha256Stream::update(std::span<const std::uint8_t> bytes) {
  if (EVP_DigestUpdate(ctx_->md, bytes.data(), bytes.size()) != 1) fail();
}

Sha256 Sha256Stream::finish() {
  Sha256 out{};
  unsigned int len = 0;
  // Finalising ends the digest, and nothing here initialises the context again for further input.
  if (EVP_DigestFinal_ex(ctx_->md, out.data(), &len) != 1 || len != out.size()) fail();
  return out;
}

}  // namespace vornask::platform::crypto
