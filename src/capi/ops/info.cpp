/*
 * Answers the info operation with the current engine's JSON and empty diagnostics.
 */
#include "authoring/engine_info.hpp"
#include "capi/ops/ops.hpp"

namespace vornask::capi::ops::info {

Outcome run() { return VornaskResult::json_and_diagnostics(authoring::EngineInfo::current().to_json(), std::string()); }

}  // namespace vornask::capi::ops::info
