// References to named styles, and the caps on the registry and on the names
// one owner lists.
#pragma once

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/template.hpp"
#include "diagnostics/diagnostic.hpp"

namespace vornask::validate {

using Registry = std::map<std::string, style::Style>;

inline constexpr std::size_t max_styles = 256;
inline constexpr std::size_t max_style_names = 16;
// Characters of a quoted style name.
inline constexpr std::size_t quoted_name_chars = 32;

void check_style_names(const model::Template& t, diagnostics::Diagnostics& out);
void walk_style_names(std::span<const model::Item> items, std::string_view path, const Registry& registry,
                      diagnostics::Diagnostics& out);
void check_names(const std::vector<std::string>& names, std::string_view owner, const Registry& registry,
                 diagnostics::Diagnostics& out);

}  // namespace vornask::validate
