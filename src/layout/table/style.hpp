// What one style level writes itself for one key, without inheritance.
// Tables decide a few properties per level (table, row, column, header,
// header group) instead of through the cascade: vertical alignment, and the
// grid's width, colour and pattern.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <type_traits>

#include "style/style.hpp"

namespace vornask::layout::table_style {

// Only the first this many names of a level count, as in style resolution.
inline constexpr std::size_t max_style_names = 16;

// The value `get` reads from the level's styles: its named styles in order
// (an unknown name is skipped: validation reports it), a later name
// overriding an earlier one, then its inline style over them all. None when
// no style of the level sets the key. `get` maps a style to an optional
// value: a member pointer (`&style::Style::border_width`) or a function.
template <class Get>
auto authored(const std::map<std::string, style::Style>& styles, std::span<const std::string> names,
              const style::Style& inline_style, Get&& get)
    -> std::remove_cvref_t<std::invoke_result_t<Get&, const style::Style&>> {
  std::remove_cvref_t<std::invoke_result_t<Get&, const style::Style&>> out{};
  for (const std::string& name : names.first(std::min(names.size(), max_style_names))) {
    const auto it = styles.find(name);
    if (it == styles.end()) continue;
    if (auto&& v = std::invoke(get, it->second)) out = v;
  }
  if (auto&& v = std::invoke(get, inline_style)) out = v;
  return out;
}

}  // namespace vornask::layout::table_style
