/*
 * Gives each kind of VerifyError its display text by visiting the variant it holds. A PDF reader
 * error keeps its own wording; the other kinds get a fixed sentence or a prefix before their
 * phrase.
 */
#include "verify/error.hpp"

#include "platform/base/overloaded.hpp"

namespace vornask::verify {

std::string VerifyError::text() const {
  using platform::Overloaded;
  // Each alternative needs its own lambda: a new error kind does not compile until its text is
  // added here.
  return std::visit(
      Overloaded{
          [](const Pdf& e) { return e.error.text(); },
          [](const NoSignature&) { return std::string("the document carries no signature"); },
          [](const Unsupported& e) { return "unsupported signature structure: " + std::string(e.what.view()); },
          [](const Malformed& e) { return "malformed signature: " + std::string(e.what.view()); },
          [](const LimitExceeded& e) {
            // For example "limit exceeded while reading the signature: certificates in the
            // signature container (cap 32)".
            return "limit exceeded while reading the signature: " + std::string(e.what.view()) + " (cap " +
                   std::to_string(e.cap) + ")";
          },
          [](const NoTrustAnchor&) {
            return std::string("no trust anchor was supplied; verification needs at least one certificate to trust");
          },
          [](const TrustAnchorsNotPem&) {
            return std::string("the trust-anchor file is not PEM text containing `CERTIFICATE` blocks");
          },
      },
      value_);
}

}  // namespace vornask::verify
