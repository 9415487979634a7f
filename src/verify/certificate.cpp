/*
 * Turns DER bytes into a Certificate in one pass: copy them, parse the copy, then record where
 * each field lies. Everything that can refuse the input comes before the first field is stored, so
 * a caller gets a complete certificate or none.
 */
#include "verify/certificate.hpp"

#include "platform/crypto/der.hpp"
#include "platform/crypto/oids.hpp"
#include "platform/crypto/x509.hpp"

namespace vornask::verify {

namespace {

namespace crypto = platform::crypto;
namespace der = crypto::der;

}  // namespace

// `inside` must point into der_, since the offset is a pointer difference: a field of 300 bytes
// that begins 4 bytes into the buffer becomes {4, 300}.
Certificate::Part Certificate::part_of(Bytes inside) const {
  return Part{static_cast<std::size_t>(inside.data() - der_.data()), inside.size()};
}

std::optional<Certificate> Certificate::from_der(Bytes der_bytes) {
  Certificate c;
  c.der_.assign(der_bytes.begin(), der_bytes.end());
  // Parse the copy, not der_bytes: part_of would otherwise subtract pointers into two different
  // buffers.
  const auto view = crypto::x509::view(c.der_);
  if (!view || !crypto::x509::library_accepts(c.der_)) return std::nullopt;
  const auto validity = crypto::x509::validity(*view);
  const auto key = crypto::x509::public_key_bits(*view);
  const auto signature = der::bit_string(view->signature);
  const auto algorithm = der::algorithm_identifier(view->signature_algorithm);
  if (!validity || !key || !signature || !algorithm) return std::nullopt;

  c.tbs_ = c.part_of(view->tbs.encoding);
  c.serial_ = c.part_of(view->serial.content);
  c.issuer_ = c.part_of(view->issuer.encoding);
  c.subject_ = c.part_of(view->subject.encoding);
  c.spki_ = c.part_of(view->spki.encoding);
  c.signature_ = c.part_of(signature->bytes);
  c.key_unused_bits_ = key->unused_bits;
  c.signature_unused_bits_ = signature->unused_bits;
  if (crypto::oids::sha256_with_rsa_encryption.matches(algorithm->oid)) {
    c.signature_algorithm_ = signing::SignatureAlgorithm::RsaPkcs1Sha256;
  } else if (crypto::oids::ecdsa_with_sha256.matches(algorithm->oid)) {
    c.signature_algorithm_ = signing::SignatureAlgorithm::EcdsaP256Sha256;
  }
  c.is_ca_ = crypto::x509::is_ca(*view);
  c.not_before_ = validity->not_before;
  c.not_after_ = validity->not_after;
  return c;
}

}  // namespace vornask::verify
