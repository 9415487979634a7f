#include "capi/ops/ops.hpp"

// Signing and verification come with the PDF signing subsystem; until then
// each operation ends, after its boundary checks, with a not-built record.
namespace vornask::capi::ops {

namespace sign {
Outcome run(Bytes, Bytes, Bytes, std::optional<Bytes>) { return std::unexpected(not_built("sign", "sign")); }
}  // namespace sign

namespace sign_prepare {
Outcome run(Bytes, Bytes, std::string_view) { return std::unexpected(not_built("sign", "sign_prepare")); }
}  // namespace sign_prepare

namespace sign_complete {
Outcome run(Bytes, Bytes, std::string_view, Bytes) { return std::unexpected(not_built("sign", "sign_complete")); }
}  // namespace sign_complete

namespace verify {
Outcome run(Bytes, Bytes) { return std::unexpected(not_built("verify", "verify")); }
}  // namespace verify

}  // namespace vornask::capi::ops
