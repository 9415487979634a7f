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

Outcome sign(ByteView pdf, ByteView key, ByteView certificate, std::optional<ByteView> passphrase);
Outcome sign_prepare(ByteView pdf, ByteView certificate, std::string_view algorithm);
Outcome sign_complete(ByteView pdf, ByteView certificate, std::string_view algorithm, ByteView signature);
Outcome verify(ByteView pdf, ByteView anchors);

}  // namespace vornask::pipeline
