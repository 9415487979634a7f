// What the engine is and can do: its version, the names of its capabilities
// in a fixed order, and its built-in locales.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vornask::pipeline {

struct EngineInfo {
  std::string_view version;
  std::span<const std::string_view> capabilities;
  std::span<const std::string_view> builtin_locales;

  static EngineInfo current();

  // Compact JSON, keys in byte order.
  std::string to_json() const;
};

}  // namespace vornask::pipeline
