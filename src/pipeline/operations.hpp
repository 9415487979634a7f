// The operations behind the exports, run once their arguments passed the
// boundary checks.
#pragma once

#include <optional>
#include <string_view>

#include "pipeline/outcome.hpp"
#include "pipeline/request.hpp"

namespace vornask::pipeline {

// The failure of an operation whose body is not in the engine yet.
StageFailure not_built(std::string_view step, std::string_view operation);

Outcome engine_info();
Outcome validate(const Request& request);
Outcome render(const Request& request);
Outcome preview(const Request& request);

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
Outcome verify(ByteView pdf, ByteView anchors);

}  // namespace vornask::pipeline
