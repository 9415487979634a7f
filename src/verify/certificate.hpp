// One X.509 certificate as the checks read it: its own copy of the DER and
// the facts taken from it, every name, serial and time as the raw DER holds
// it (nothing is re-encoded).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/crypto/bytes.hpp"
#include "signing/key.hpp"

namespace vornask::verify {

using Bytes = platform::crypto::Bytes;
using ByteVec = platform::crypto::ByteVec;

class Certificate {
 public:
  // A certificate whose layout reads, that the cryptographic library accepts
  // and whose validity holds two times in a form we read; nothing otherwise.
  static std::optional<Certificate> from_der(Bytes der);

  Bytes der() const { return der_; }
  Bytes tbs() const { return part(tbs_); }
  Bytes serial() const { return part(serial_); }    // the INTEGER's content
  Bytes issuer() const { return part(issuer_); }    // Name, whole encoding
  Bytes subject() const { return part(subject_); }  // Name, whole encoding
  Bytes spki() const { return part(spki_); }        // SubjectPublicKeyInfo, whole encoding
  std::uint8_t key_unused_bits() const { return key_unused_bits_; }
  // How the issuer signed it (sha256WithRSAEncryption or ecdsa-with-SHA256);
  // nothing for any other signatureAlgorithm.
  std::optional<signing::SignatureAlgorithm> signature_algorithm() const { return signature_algorithm_; }
  Bytes signature() const { return part(signature_); }  // the BIT STRING's bytes
  std::uint8_t signature_unused_bits() const { return signature_unused_bits_; }
  bool is_ca() const { return is_ca_; }
  std::int64_t not_before() const { return not_before_; }
  std::int64_t not_after() const { return not_after_; }

 private:
  // Offsets into der_, so copies stay valid.
  struct Part {
    std::size_t offset = 0;
    std::size_t size = 0;
  };
  Certificate() = default;
  Part part_of(Bytes inside) const;
  Bytes part(Part p) const { return Bytes(der_).subspan(p.offset, p.size); }

  ByteVec der_;
  Part tbs_, serial_, issuer_, subject_, spki_, signature_;
  std::uint8_t key_unused_bits_ = 0;
  std::uint8_t signature_unused_bits_ = 0;
  std::optional<signing::SignatureAlgorithm> signature_algorithm_;
  bool is_ca_ = false;
  std::int64_t not_before_ = 0;
  std::int64_t not_after_ = 0;
};

}  // namespace vornask::verify
