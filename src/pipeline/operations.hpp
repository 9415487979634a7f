// The operations behind the exports, run once their arguments passed the
// boundary checks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pipeline/outcome.hpp"
#include "pipeline/request.hpp"

namespace vornask::pipeline {

// The diagnostics text of an empty list: what signing and verification
// hand out when they succeed.
std::string empty_diagnostics();

Outcome engine_info();
Outcome validate(const Request& request);
// Render and preview take the request whole: its texts are dropped once
// parsed, and what drawing never reads once the document is laid out, so a
// call's peak holds only what its stage still needs.
Outcome render(Request request);
Outcome preview(Request request);

namespace sign {
// One step, with the key at hand; the passphrase is tried only on a key that
// needs one.
Outcome run(ByteView pdf, ByteView key, ByteView certificate, std::optional<ByteView> passphrase);
namespace external {
// Two steps, for a signer outside the library: the bytes to sign, then the
// file with the signature made of them.
Outcome prepare(ByteView pdf, ByteView certificate, std::string_view algorithm);
Outcome complete(ByteView pdf, ByteView certificate, std::string_view algorithm, ByteView signature);
}  // namespace external
}  // namespace sign
namespace verify {
// The report of the document's one signature against the anchors (PEM
// certificates), checked at the system clock's time; the first failed
// check is the failure, with the report kept beside it.
Outcome run(ByteView pdf, ByteView anchors);
}  // namespace verify

}  // namespace vornask::pipeline
