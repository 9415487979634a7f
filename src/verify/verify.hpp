// Checking the one signature of a PDF against trust anchors the caller
// supplies. Structural problems that keep the checks from running are
// errors; what the four checks find (coverage, signature, certificate
// validity, trust chain) is the report. Revocation and time-stamps are not
// checked.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>

#include "signing/dict.hpp"
#include "signing/key.hpp"
#include "verify/anchors.hpp"
#include "verify/certificate.hpp"
#include "verify/error.hpp"
#include "verify/report.hpp"

namespace vornask::verify {

inline constexpr std::size_t max_form_fields = 1'024;

// At the system clock's time in whole seconds since 1970 (0 before it).
Result<VerificationReport> verify_document(Bytes pdf, const TrustAnchors& anchors);
// At `time`, whole seconds since 1970-01-01 00:00:00 UTC.
Result<VerificationReport> verify_document_at(Bytes pdf, const TrustAnchors& anchors, std::uint64_t time);

namespace range {
// The four /ByteRange numbers of a signature dictionary.
Result<std::array<std::uint64_t, 4>> parse_byte_range(const signing::Dict& signature);
// Bytes [a, a + b) and [c, c + d) of the file, in that order; nothing when
// either range overflows or runs past the end of the file.
std::optional<ByteVec> covered_bytes(Bytes file, const std::array<std::uint64_t, 4>& byte_range);
}  // namespace range

namespace signature {
// Whether the certificate's public key checks `signature` over `message` by
// `algorithm`: an RSA key of 2,047 to 8,192 bits for RSA PKCS#1 v1.5, a
// named P-256 key for ECDSA; any other key never verifies. The failure is
// the reason text.
inline constexpr std::uint64_t rsa_min_bits = 2'047;
inline constexpr std::uint64_t rsa_max_bits = 8'192;
std::expected<void, Phrase> verify_with(const Certificate& certificate, signing::SignatureAlgorithm algorithm,
                                        Bytes message, Bytes signature);
}  // namespace signature

namespace chain {
struct Outcome {
  CheckOutcome certificate_validity;
  CheckOutcome trust_chain;
};
// From the signer up to an anchor, through the container's other
// certificates; validity of that whole chain when it is anchored, of the
// signer alone when not.
Outcome check(const Certificate& signer, std::span<const Certificate> others, const TrustAnchors& anchors,
              std::uint64_t time);
// The first anchor, then the first other certificate, that issued
// `current`: the subject is its issuer, it is a CA, and its key checks
// `current`'s signature.
const Certificate* find_issuer(const Certificate& current, std::span<const Certificate> others,
                               const TrustAnchors& anchors);
}  // namespace chain

}  // namespace vornask::verify
