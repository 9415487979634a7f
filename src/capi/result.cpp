/*
 * Builds the records that operations hand to the host, moving each payload into place instead of
 * copying it. The success builders set `success` to 1, while `failed` leaves it at its default 0.
 */
#include "capi/result.hpp"

#include <utility>

VornaskResult VornaskResult::of(vornask::pipeline::Output output) {
  VornaskResult r;
  r.pdf_bytes = std::move(output.pdf);
  r.pages = std::move(output.pages);
  r.json_text = std::move(output.json);
  r.diagnostics_text = std::move(output.diagnostics);
  r.success = 1;
  return r;
}

VornaskResult VornaskResult::pdf(Bytes pdf, std::string diagnostics) {
  VornaskResult r;
  r.pdf_bytes = std::move(pdf);
  r.diagnostics_text = std::move(diagnostics);
  r.success = 1;
  return r;
}

VornaskResult VornaskResult::json_and_diagnostics(std::string json, std::string diagnostics) {
  VornaskResult r;
  r.json_text = std::move(json);
  r.diagnostics_text = std::move(diagnostics);
  r.success = 1;
  return r;
}

VornaskResult VornaskResult::diagnostics(std::string diagnostics) {
  return json_and_diagnostics(std::string(), std::move(diagnostics));
}

VornaskResult VornaskResult::failed(std::string diagnostics, std::string error) {
  VornaskResult r;
  r.diagnostics_text = std::move(diagnostics);
  r.error_text = std::move(error);
  return r;
}

// Runs on an expiring record only: its buffers move into the returned one, and the success flag
// and the other texts stay as they were.
VornaskResult VornaskResult::with_json(std::string json) && {
  json_text = std::move(json);
  return std::move(*this);
}

// If `new` throws here, `run_operation` catches it and falls back to `panic_handle`.
VornaskResult* VornaskResult::into_raw(VornaskResult&& record) { return new VornaskResult(std::move(record)); }
