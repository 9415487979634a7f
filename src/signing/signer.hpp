// Who makes the signature of a container: a key at hand, or a signature made
// elsewhere over the bytes an earlier prepare step handed out.
#pragma once

#include <expected>
#include <optional>

#include "signing/key.hpp"

namespace vornask::signing {

class Signer {
 public:
  virtual ~Signer() = default;
  virtual SignatureAlgorithm algorithm() const = 0;
  virtual Bytes certificate_pem() const = 0;
  virtual std::expected<ByteVec, KeyError> sign(Bytes to_be_signed) const = 0;
};

// A private key and its own copy of the certificate text, which is only
// parsed when the container is built.
class LocalPemSigner final : public Signer {
 public:
  static std::expected<LocalPemSigner, KeyError> new_(Bytes key_pem, std::optional<Bytes> passphrase,
                                                      Bytes certificate_pem);

  SignatureAlgorithm algorithm() const override { return key_.algorithm(); }
  Bytes certificate_pem() const override { return certificate_; }
  std::expected<ByteVec, KeyError> sign(Bytes to_be_signed) const override { return key_.sign(to_be_signed); }

 private:
  LocalPemSigner(PrivateKey key, ByteVec certificate) : key_(std::move(key)), certificate_(std::move(certificate)) {}
  PrivateKey key_;
  ByteVec certificate_;
};

// Borrows the certificate text and a finished signature for one call; its
// `sign` returns that signature whatever it is given.
class PresignedSigner final : public Signer {
 public:
  PresignedSigner(Bytes certificate_pem, SignatureAlgorithm algorithm, Bytes signature)
      : certificate_(certificate_pem), algorithm_(algorithm), signature_(signature) {}

  SignatureAlgorithm algorithm() const override { return algorithm_; }
  Bytes certificate_pem() const override { return certificate_; }
  std::expected<ByteVec, KeyError> sign(Bytes) const override { return ByteVec(signature_.begin(), signature_.end()); }

 private:
  Bytes certificate_;
  SignatureAlgorithm algorithm_;
  Bytes signature_;
};

}  // namespace vornask::signing
