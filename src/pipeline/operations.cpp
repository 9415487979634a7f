#include "pipeline/operations.hpp"

#include <utility>

#include "diagnostics/json.hpp"
#include "pipeline/engine_info.hpp"
#include "pipeline/lay_out.hpp"
#include "pipeline/sources.hpp"

namespace vornask::pipeline {

StageFailure not_built(std::string_view step, std::string_view operation) {
  std::string message = "the `";
  message += operation;
  message += "` operation is not built yet";
  return StageFailure{std::move(message), step, "not_built"};
}

std::string empty_diagnostics() { return diagnostics::to_json(diagnostics::Diagnostics{}); }

Outcome engine_info() {
  Output out;
  out.json = EngineInfo::current().to_json();
  return out;
}

Outcome validate(const Request& request) {
  const auto validated = validate_strings(request.definitions, request.template_, request.params);
  std::string text = diagnostics::to_json(validated);
  if (validated.has_errors()) {
    return std::unexpected(Refused{std::move(text), "validate"});
  }
  Output out;
  out.diagnostics = std::move(text);
  return out;
}

namespace {

// Render and preview share the lay-out road; it runs up to the images, and
// ends there until the page engine is in the engine.
Outcome lay_out_not_built(const Request& request, std::string_view step) {
  if (auto prepared = prepare_request(request, step); !prepared) {
    return std::unexpected(std::move(prepared.error()));
  }
  return std::unexpected(not_built(step, step));
}

}  // namespace

Outcome render(const Request& request) { return lay_out_not_built(request, "render"); }
Outcome preview(const Request& request) { return lay_out_not_built(request, "preview"); }

}  // namespace vornask::pipeline
