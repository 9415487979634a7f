// Deprecated ways of writing template keys.
#pragma once

#include <span>
#include <string_view>

#include "model/template.hpp"
#include "diagnostics/diagnostic.hpp"

namespace vornask::validate {

// One outdated spelling: `detect` decides whether a template uses it, and the texts go unchanged
// into the diagnostic. They are views, so their storage must outlive the row.
struct DeprecatedForm {
  bool (*detect)(const model::Template& t);
  std::string_view key;
  std::string_view form;
  std::string_view replacement;
  std::string_view since;
  std::string_view removed_in;
};

std::span<const DeprecatedForm> deprecated_forms();

void check_deprecated(const model::Template& t, diagnostics::Diagnostics& out);

}  // namespace vornask::validate
