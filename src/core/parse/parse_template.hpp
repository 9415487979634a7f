// The template entry other pieces name: the checked parse, unchanged.
#pragma once

#include <expected>
#include <string_view>

#include "core/parse/parse.hpp"

namespace vornask::core::template_ {

inline std::expected<Template, CoreError> parse_template(std::string_view text) {
  return parse::parse_template_checked(text);
}

}  // namespace vornask::core::template_
