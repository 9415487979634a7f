// The result handle that every operation hands to the host. It is declared
// opaque in include/vornask.h; this is its one definition.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pipeline/outcome.hpp"

struct VornaskResult {
  using Bytes = std::vector<std::uint8_t>;

  Bytes pdf_bytes;
  std::vector<Bytes> pages;
  std::string json_text;
  std::string diagnostics_text;
  std::string error_text;
  std::uint32_t success = 0;

  // The record of an operation that finished.
  static VornaskResult of(vornask::pipeline::Output output);
  // Builders; each leaves the parts it does not name empty.
  static VornaskResult pdf(Bytes pdf, std::string diagnostics);
  static VornaskResult json_and_diagnostics(std::string json, std::string diagnostics);
  static VornaskResult diagnostics(std::string diagnostics);
  static VornaskResult failed(std::string diagnostics, std::string error);

  // The record with its JSON text replaced.
  VornaskResult with_json(std::string json) &&;

  // Moves a finished record into a fresh heap allocation owned by the host.
  static VornaskResult* into_raw(VornaskResult&& record);
};
