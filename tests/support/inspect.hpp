// The layout part of an inspection JSON text: the text without its "engine"
// member, which is the same for every layout.
#pragma once

#include <string>
#include <string_view>

namespace vornask::testing {

inline std::string without_engine(std::string_view json) {
  constexpr std::string_view document = "\n  \"document\": ";
  const auto at = json.find(document);
  if (!json.starts_with("{\n  \"engine\": ") || at == std::string_view::npos) return std::string(json);
  return "{" + std::string(json.substr(at));
}

}  // namespace vornask::testing
