// The template entry other pieces name: the checked parse, unchanged.
#pragma once

#include <expected>
#include <string_view>

#include "parse/parse.hpp"

namespace vornask::parse {

inline std::expected<model::Template, CoreError> parse_template(std::string_view text) {
  return parse_template_checked(text);
}

}  // namespace vornask::parse
