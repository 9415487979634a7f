// Findings that several families of checks raise alike.
#pragma once

#include <source_location>
#include <string>
#include <string_view>

#include "diagnostics/diagnostic.hpp"

namespace vornask::core::validate {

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

}  // namespace vornask::core::validate
