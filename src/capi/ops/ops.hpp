// The operations behind the exports, run once their arguments passed the
// boundary checks.
#pragma once

#include <optional>
#include <string_view>

#include "capi/call.hpp"
#include "capi/guard.hpp"
#include "capi/request.hpp"

namespace vornask::capi::ops {

// The failure of an operation whose body is not in the engine yet.
Failure not_built(std::string_view step, std::string_view operation);

namespace info {
Outcome run();
}
namespace validate {
Outcome run(const Request& request);
}
namespace render {
Outcome run(const Request& request);
}
namespace preview {
Outcome run(const Request& request);
}

namespace sign {
Outcome run(Bytes pdf, Bytes key, Bytes certificate, std::optional<Bytes> passphrase);
}
namespace sign_prepare {
Outcome run(Bytes pdf, Bytes certificate, std::string_view algorithm);
}
namespace sign_complete {
Outcome run(Bytes pdf, Bytes certificate, std::string_view algorithm, Bytes signature);
}
namespace verify {
Outcome run(Bytes pdf, Bytes anchors);
}

}  // namespace vornask::capi::ops
