// Private keys for signing: PKCS#8 PEM text, plain or encrypted with PBES2,
// holding an RSA key (2,047 to 4,096 bits) or an ECDSA key on P-256.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "platform/crypto/bytes.hpp"
#include "platform/crypto/primitives.hpp"
#include "signing/bytes.hpp"
#include "signing/key_error.hpp"

namespace vornask::signing {

using ByteVec = platform::crypto::ByteVec;

enum class SignatureAlgorithm : std::uint8_t { RsaPkcs1Sha256, EcdsaP256Sha256 };

class PrivateKey {
 public:
  // Reads a key, and decrypts it when it is encrypted and a passphrase (raw
  // bytes) is given; a passphrase for a plain key is ignored.
  static std::expected<PrivateKey, KeyError> from_pem(Bytes pem, std::optional<Bytes> passphrase);

  SignatureAlgorithm algorithm() const;
  // RSA PKCS#1 v1.5 or ECDSA P-256 (DER) over SHA-256 of `data`.
  std::expected<ByteVec, KeyError> sign(Bytes data) const;

 private:
  explicit PrivateKey(platform::crypto::SigningKey key) : key_(std::move(key)) {}
  platform::crypto::SigningKey key_;
};

namespace key {

inline constexpr std::uint64_t rsa_min_bits = 2'047;
inline constexpr std::uint64_t rsa_max_bits = 4'096;
// What a key file may make us spend before its passphrase is even tried.
inline constexpr std::uint64_t pbkdf2_max_iterations = 10'000'000;
inline constexpr std::uint64_t scrypt_max_memory = 32 * 1024 * 1024;
inline constexpr std::uint64_t scrypt_max_work = std::uint64_t{1} << 24;  // N * r * p

namespace pem {
// The PKCS#8 PrivateKeyInfo DER of a key file: UTF-8, not a legacy form, one
// PEM block labelled "PRIVATE KEY" or "ENCRYPTED PRIVATE KEY" (decrypted).
std::expected<platform::crypto::SecretBytes, KeyError> decode_pkcs8(Bytes pem, std::optional<Bytes> passphrase);
// The plaintext of an EncryptedPrivateKeyInfo under PBES2 (PBKDF2 with
// HMAC-SHA-1/SHA-2, or scrypt; AES-CBC with 128-, 192- or 256-bit keys).
std::expected<platform::crypto::SecretBytes, KeyError> decrypt(Bytes encrypted, std::optional<Bytes> passphrase);
}  // namespace pem

namespace size {
// The modulus size of an RSAPrivateKey, inside the limits.
std::expected<std::uint64_t, KeyError> check_rsa_modulus(Bytes rsa_private_key);
}  // namespace size

}  // namespace key
}  // namespace vornask::signing
