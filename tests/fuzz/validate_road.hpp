// The validate road on fuzzed texts: the parse entries of definitions,
// template and params and the validator behind them, held to one-line
// messages and equal answers twice.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "check.hpp"
#include "diagnostics/json.hpp"
#include "pipeline/sources.hpp"
#include "source_file.hpp"

namespace vornask::fuzz {

inline std::string validated(const std::optional<std::string>& definitions, std::string_view template_text,
                             const std::optional<std::string>& params) {
  const auto list = pipeline::validate_strings(definitions, template_text, params);
  for (const auto& d : list.items) {
    require_line(d.message, "a diagnostic message on one UTF-8 line");
    if (d.path) require(platform::utf8::is_valid(*d.path), "a UTF-8 diagnostic path");
  }
  std::string text = diagnostics::to_json(list);
  (void)require_json(text, "the diagnostics JSON");
  return text;
}

inline void validate_twice(const std::optional<std::string>& definitions, std::string_view template_text,
                           const std::optional<std::string>& params) {
  const std::string first = validated(definitions, template_text, params);
  require(validated(definitions, template_text, params) == first, "the same texts give the same diagnostics");
}

}  // namespace vornask::fuzz
