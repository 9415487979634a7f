#include <utility>

#include "authoring/sources.hpp"
#include "capi/ops/ops.hpp"
#include "diagnostics/json.hpp"

namespace vornask::capi::ops {

Failure not_built(std::string_view step, std::string_view operation) {
  std::string message = "the `";
  message += operation;
  message += "` operation is not built yet";
  return Failure::host(step, "not_built", std::move(message));
}

namespace validate {

Outcome run(const Request& request) {
  const auto validated = authoring::sources::validate_strings(request.definitions, request.template_, request.params);
  std::string text = diagnostics::to_json(validated);
  if (validated.has_errors()) {
    // A refused document is the operation's own answer: status 0.
    return Failure::document("validate", std::move(text)).into_result();
  }
  return VornaskResult::diagnostics(std::move(text));
}

}  // namespace validate

namespace {

// Render and preview share the lay-out road; of it only the first test, the
// params, exists yet: layout and the renderers are not in the engine.
Outcome lay_out_not_built(const Request& request, std::string_view step) {
  if (auto params = request.require_params(); !params) {
    return std::unexpected(std::move(params.error()));
  }
  return std::unexpected(not_built(step, step));
}

}  // namespace

namespace render {
Outcome run(const Request& request) { return lay_out_not_built(request, "render"); }
}  // namespace render

namespace preview {
Outcome run(const Request& request) { return lay_out_not_built(request, "preview"); }
}  // namespace preview

}  // namespace vornask::capi::ops
