// Raw views into one DER X.509 certificate: the parts that containers copy
// (issuer, serial number) and that checks read (subject, validity, public
// key, extensions, the outer signature), each as the element it is in the
// certificate. The view borrows the bytes it was read from.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>

#include "platform/crypto/der.hpp"

namespace vornask::platform::crypto::x509 {

struct CertificateView {
  Bytes der;                // the whole certificate
  der::Element tbs;         // tbsCertificate, the signed part
  std::uint64_t version = 0;  // 0 for v1, 2 for v3
  der::Element serial;      // INTEGER
  der::Element tbs_signature_algorithm;
  der::Element issuer;      // Name
  der::Element validity;    // SEQUENCE { notBefore, notAfter }
  der::Element subject;     // Name
  der::Element spki;        // SubjectPublicKeyInfo
  std::optional<der::Element> extensions;  // the SEQUENCE inside [3]
  der::Element signature_algorithm;
  der::Element signature;   // BIT STRING
};

// The certificate's layout: exactly one Certificate SEQUENCE and nothing
// after it. Field contents beyond their tags are not judged here.
std::expected<CertificateView, der::Error> view(Bytes der);

// Whether the cryptographic library reads `der` as one certificate with no
// bytes after it: the gate before a certificate is trusted to be one.
bool library_accepts(Bytes der);

}  // namespace vornask::platform::crypto::x509
