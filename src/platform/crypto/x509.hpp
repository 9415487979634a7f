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

// A time as whole seconds since 1970-01-01 00:00:00 UTC, negative before.
// UTCTime "YYMMDDHHMMSSZ" (years 50 to 99 are 19xx, the rest 20xx) or
// GeneralizedTime "YYYYMMDDHHMMSSZ"; any other form (no seconds, a
// fraction, an offset) is refused.
std::expected<std::int64_t, der::Error> time(const der::Element& e);

struct Validity {
  std::int64_t not_before = 0;
  std::int64_t not_after = 0;
};
std::expected<Validity, der::Error> validity(const CertificateView& v);

// The subjectPublicKey BIT STRING of the certificate's SubjectPublicKeyInfo.
std::expected<der::BitString, der::Error> public_key_bits(const CertificateView& v);

// The cA flag of the first basicConstraints extension: false without one, or
// when it does not decode.
bool is_ca(const CertificateView& v);

}  // namespace vornask::platform::crypto::x509
