// The detached CMS SignedData container that goes into a signature window:
// one signer certificate, signed attributes holding only the content type
// and the message digest, SHA-256, and an RSA PKCS#1 v1.5 or ECDSA P-256
// signature made by whoever holds the key.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "platform/crypto/sha256.hpp"
#include "signing/cms_error.hpp"
#include "signing/key.hpp"

namespace vornask::signing {

using Digest = platform::crypto::Sha256;

class SignatureContainer {
 public:
  // The signer's certificate (PEM text with exactly one CERTIFICATE block),
  // the document digest and the algorithm the signature will use.
  static std::expected<SignatureContainer, CmsError> new_(Bytes certificate_pem, const Digest& digest,
                                                          SignatureAlgorithm algorithm);

  // The DER SET OF the signed attributes: the bytes the signer signs.
  std::expected<ByteVec, CmsError> to_be_signed() const;

  // The DER ContentInfo carrying `signature` exactly as the signer made it.
  std::expected<ByteVec, CmsError> finish(Bytes signature) &&;

 private:
  SignatureContainer() = default;

  ByteVec certificate_;  // one DER certificate
  ByteVec issuer_;       // its issuer Name, as encoded in it
  ByteVec serial_;       // its serialNumber INTEGER, as encoded in it
  ByteVec attributes_;   // the SET OF Attribute
  SignatureAlgorithm algorithm_ = SignatureAlgorithm::RsaPkcs1Sha256;
};

}  // namespace vornask::signing
