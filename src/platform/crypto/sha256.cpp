#include "platform/crypto/sha256.hpp"

#include <openssl/evp.h>

#include <stdexcept>

namespace vornask::platform::crypto {

Sha256 sha256(std::span<const std::uint8_t> bytes) {
  Sha256 out{};
  unsigned int len = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &len, EVP_sha256(), nullptr) != 1 || len != out.size()) {
    throw std::runtime_error("SHA-256 digest failed");
  }
  return out;
}

std::string sha256_hex(std::span<const std::uint8_t> bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  const Sha256 d = sha256(bytes);
  std::string hex(d.size() * 2, '0');
  for (std::size_t i = 0; i < d.size(); ++i) {
    hex[2 * i] = digits[d[i] >> 4];
    hex[2 * i + 1] = digits[d[i] & 0xF];
  }
  return hex;
}

}  // namespace vornask::platform::crypto
