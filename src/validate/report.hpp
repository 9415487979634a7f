// Findings that several families of checks raise alike.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "diagnostics/diagnostic.hpp"

namespace vornask::validate {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using diagnostics::Diagnostics;

// The `source` of an element key: "array group `lines`".
inline std::string array_group_source(std::string_view array_path) {
  return "array group `" + diagnostics::Echo::inline_(array_path).text() + "`";
}

inline constexpr std::string_view definitions_source = "definitions";

inline Diagnostic unknown_data_key(std::string_view key, std::string_view source, std::string_view path,
                                   std::source_location where = std::source_location::current()) {
  return Diagnostic::new_(DiagnosticCode::unknown_data_key, where).arg("key", key).arg("source", source).with_path(path);
}

// `scope` is written just before the key: "" for a plain binding.
inline Diagnostic missing_data(std::string_view scope, std::string_view key, std::string_view path,
                               std::source_location where = std::source_location::current()) {
  return Diagnostic::new_(DiagnosticCode::missing_data, where).arg("scope", scope).arg("key", key).with_path(path);
}

inline Diagnostic not_an_array(std::string_view key, std::string_view path,
                               std::source_location where = std::source_location::current()) {
  return Diagnostic::new_(DiagnosticCode::not_an_array, where).arg("key", key).with_path(path);
}

// A cap on entries: when `count` exceeds `max`, reports `code` once with
// both (at `path` when given). Gives how many entries are examined.
inline std::size_t examined(DiagnosticCode code, std::size_t count, std::size_t max,
                            std::optional<std::string_view> path, Diagnostics& out,
                            std::source_location where = std::source_location::current()) {
  if (count > max) {
    Diagnostic d = Diagnostic::new_(code, where).arg("count", count).arg("max", max);
    out.push(path ? std::move(d).with_path(*path) : std::move(d));
  }
  return std::min(count, max);
}

}  // namespace vornask::validate
