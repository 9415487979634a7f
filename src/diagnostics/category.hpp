// What a finding is about, as hosts group findings.
#pragma once

#include <cstdint>
#include <string_view>

namespace vornask::diagnostics {

enum class Category : std::uint8_t { parse, data, style, layout, font, asset, format, limits };

// The wire word, the enumerator's own name.
constexpr std::string_view as_str(Category c) {
  switch (c) {
    case Category::parse: return "parse";
    case Category::data: return "data";
    case Category::style: return "style";
    case Category::layout: return "layout";
    case Category::font: return "font";
    case Category::asset: return "asset";
    case Category::format: return "format";
    case Category::limits: return "limits";
  }
  return "parse";
}

}  // namespace vornask::diagnostics
