// The certificates a caller trusts, read from PEM text.
#pragma once

#include <cstddef>
#include <vector>

#include "verify/certificate.hpp"
#include "verify/error.hpp"

namespace vornask::verify {

class TrustAnchors {
 public:
  static constexpr std::size_t max_anchors = 64;

  // RFC 7468 CERTIFICATE blocks, in the order of the text; text between
  // them is ignored. Blank text is NoTrustAnchor; more than 64 begin lines
  // LimitExceeded; text that is not UTF-8, holds no block, a block that
  // does not close or decode, another label or a certificate that does not
  // read is TrustAnchorsNotPem.
  static Result<TrustAnchors> from_pem(Bytes text);

  const std::vector<Certificate>& certificates() const { return certificates_; }

 private:
  explicit TrustAnchors(std::vector<Certificate> certificates) : certificates_(std::move(certificates)) {}
  std::vector<Certificate> certificates_;
};

}  // namespace vornask::verify
