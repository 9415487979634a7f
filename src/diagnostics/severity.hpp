// How serious a finding is. Any error refuses the document; warnings travel
// on with the result.
#pragma once

#include <cstdint>
#include <string_view>

namespace vornask::diagnostics {

enum class Severity : std::uint8_t { error, warning, info };

// The wire word: "error", "warning" or "info".
constexpr std::string_view as_str(Severity s) {
  switch (s) {
    case Severity::error: return "error";
    case Severity::warning: return "warning";
    case Severity::info: return "info";
  }
  return "error";
}

}  // namespace vornask::diagnostics
