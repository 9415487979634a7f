/*
 * Runs the document operations as stages, each passing its result or a failure onward. Validation
 * turns the request's texts into diagnostics and stops there. Render and preview share one path,
 * preparing the sources, laying out and drawing, and differ in the final drawing call. Both let go
 * of data between the stages, so the order of the calls matters.
 */
#include "pipeline/operations.hpp"

#include <utility>

#include "diagnostics/json.hpp"
#include "pipeline/draw.hpp"
#include "pipeline/engine_info.hpp"
#include "pipeline/lay_out.hpp"
#include "pipeline/sources.hpp"

namespace vornask::pipeline {

std::string empty_diagnostics() { return diagnostics::to_json(diagnostics::Diagnostics{}); }

Outcome engine_info() {
  Output out;
  out.json = EngineInfo::current().to_json();
  return out;
}

Outcome validate(const Request& request) {
  const auto validated = validate_strings(request.definitions, request.template_, request.params);
  // Written before the branch because both results carry it: findings without errors still succeed
  // and travel in the output's diagnostics.
  std::string text = diagnostics::to_json(validated);
  if (validated.has_errors()) {
    return std::unexpected(Refused{std::move(text), "validate"});
  }
  Output out;
  out.diagnostics = std::move(text);
  return out;
}

namespace {

// The texts live on in the parsed sources; the bytes of the params text are
// a large share of a long document's request.
void drop_texts(Request& request) {
  request.template_ = std::string();
  request.definitions.reset();
  request.params.reset();
}

}  // namespace

Outcome render(Request request) {
  auto prepared = prepare_request(request, "render");
  // Has to follow prepare_request, which reads the texts; from here on the request holds no
  // template, definitions or params.
  drop_texts(request);
  if (!prepared) return std::unexpected(std::move(prepared.error()));
  auto laid = lay_out(*prepared, "render");
  if (!laid) return std::unexpected(std::move(laid.error()));
  keep_for_drawing(*prepared, laid->boxes);
  return draw_pdf(laid->document, prepared->fonts, prepared->assets, laid->diagnostics);
}

Outcome preview(Request request) {
  auto prepared = prepare_request(request, "preview");
  drop_texts(request);
  if (!prepared) return std::unexpected(std::move(prepared.error()));
  auto laid = lay_out(*prepared, "preview");
  if (!laid) return std::unexpected(std::move(laid.error()));
  keep_for_drawing(*prepared, laid->boxes);
  // Scale and page index are still there to read, since drop_texts clears only the three texts.
  return draw_png(laid->document, prepared->fonts, prepared->assets, request.scale, request.pageIndex,
                  laid->diagnostics);
}

}  // namespace vornask::pipeline
