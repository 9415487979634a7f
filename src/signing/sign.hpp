// The signing flows over a prepared document: the digest of the two signed
// ranges, the container written into the window, and both in one call with
// any `Signer`. The two-step flow keeps no state: preparing the same input
// with the same certificate, algorithm and capacity gives the same bytes.
#pragma once

#include <cstdint>

#include "signing/bytes.hpp"
#include "signing/cms.hpp"
#include "signing/error.hpp"
#include "signing/placeholder.hpp"
#include "signing/signer.hpp"

namespace vornask::signing {

struct PreparedSign : PreparedPdf {
  Digest digest{};  // SHA-256 of the two signed ranges

  // The container bytes the window holds: half its digits.
  std::uint64_t capacity() const;
};

Result<PreparedSign> prepare_sign(Bytes input, const PlaceholderOptions& options);

// The prepared file with `container` in its window as upper-case hex; the
// rest of the window keeps its "0" digits.
Result<ByteVec> complete_sign(PreparedSign prepared, Bytes container);

Result<ByteVec> sign_document(Bytes input, const Signer& signer, const PlaceholderOptions& options);

}  // namespace vornask::signing
