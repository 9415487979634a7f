// The cryptographic primitives the signing half uses besides SHA-256
// (sha256.hpp), behind types that do not show libcrypto: private keys that
// sign, public keys that check signatures, and PBES2 decryption.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/crypto/bytes.hpp"

namespace vornask::platform::crypto {

enum class KeyKind : std::uint8_t { rsa, ec_p256 };

// A private key loaded for signing with SHA-256: RSA PKCS#1 v1.5, or ECDSA on
// P-256 with a DER (r, s) signature and a nonce from the system's random
// source. The key material is freed (and wiped) by libcrypto with the key.
class SigningKey {
 public:
  // A PKCS#8 PrivateKeyInfo; nothing when the library refuses it or it is
  // not a key of the expected kind.
  static std::optional<SigningKey> from_pkcs8(Bytes der, KeyKind expected);

  ~SigningKey();
  SigningKey(SigningKey&&) noexcept;
  SigningKey& operator=(SigningKey&&) noexcept;

  KeyKind kind() const { return kind_; }
  // The signature over `data` (hashed here with SHA-256), or nothing.
  std::optional<ByteVec> sign(Bytes data) const;

 private:
  struct Impl;
  SigningKey(std::unique_ptr<Impl> impl, KeyKind kind);
  std::unique_ptr<Impl> impl_;
  KeyKind kind_;
};

// A public key read from a DER SubjectPublicKeyInfo, for checking SHA-256
// signatures the way `SigningKey` makes them: an rsaEncryption key, or an
// EC key on the named curve P-256.
class PublicKey {
 public:
  // Nothing for any other algorithm or curve, for curve parameters spelled
  // out instead of named, and for a key the library refuses.
  static std::optional<PublicKey> from_spki(Bytes spki_der);

  ~PublicKey();
  PublicKey(PublicKey&&) noexcept;
  PublicKey& operator=(PublicKey&&) noexcept;

  KeyKind kind() const { return kind_; }
  // The modulus size of an RSA key; 256 for P-256.
  std::uint64_t bits() const { return bits_; }
  // Whether `signature` is this key's signature over `data`, hashed with
  // SHA-256: RSA PKCS#1 v1.5, or ECDSA with a DER (r, s) signature.
  bool verify(Bytes data, Bytes signature) const;

 private:
  struct Impl;
  PublicKey(std::unique_ptr<Impl> impl, KeyKind kind, std::uint64_t bits);
  std::unique_ptr<Impl> impl_;
  KeyKind kind_;
  std::uint64_t bits_;
};

// The plaintext of a PKCS#8 EncryptedPrivateKeyInfo (its whole DER) under a
// passphrase used as raw bytes, or nothing when the library cannot read the
// structure or decrypt it (wrong passphrase, bad padding, unknown scheme).
// Callers check the scheme and its cost first: the library accepts more
// than the signing half wants.
std::optional<SecretBytes> pbes2_decrypt(Bytes encrypted_der, Bytes passphrase);

}  // namespace vornask::platform::crypto
