// The style record: 24 optional appearance properties, each unset or held as
// written. How styles combine and what unset keys fall back to is layout's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/geometry/length.hpp"
#include "core/style/border.hpp"
#include "core/style/enums.hpp"
#include "core/style/writing.hpp"

namespace vornask::core::style {

struct Style {
  std::optional<length::Length> font_size;
  std::optional<std::string> font_family;
  std::optional<double> line_height;
  std::optional<std::string> color;
  std::optional<enums::TextAlign> text_align;
  std::optional<enums::VerticalAlign> vertical_align;
  std::optional<enums::LineBreak> line_break;
  std::optional<enums::TextSpacingTrim> text_spacing_trim;
  std::optional<enums::HangingPunctuation> hanging_punctuation;
  std::optional<std::string> background_color;
  std::optional<border::BorderWidth> border_width;
  std::optional<border::BorderColor> border_color;
  std::optional<border::BorderStyle> border_style;
  std::optional<length::Length> border_radius;
  std::optional<enums::TextOverflow> text_overflow;
  std::optional<enums::FontWeight> font_weight;
  std::optional<enums::FontStyle> font_style;
  std::optional<length::Length> letter_spacing;  // never a percentage
  std::optional<enums::Overflow> overflow;
  std::optional<enums::TextDecoration> text_decoration;
  std::optional<double> opacity;
  std::optional<writing::WritingMode> writing_mode;
  std::optional<writing::TextOrientation> text_orientation;
  std::optional<writing::TextCombineUpright> text_combine_upright;

  // Field by field: texts byte for byte, numbers as floats (NaN equals
  // nothing), lengths by form, number and unit.
  bool eq(const Style& other) const { return *this == other; }
  bool is_empty() const { return *this == Style{}; }

  // The keys this style sets that have no effect on a span / on a shape, in
  // the order of each list.
  std::vector<std::string_view> ignored_span_keys() const;
  std::vector<std::string_view> ignored_shape_keys() const;

  friend bool operator==(const Style&, const Style&) = default;
};

namespace inert {

struct KeyFlag {
  bool set;
  std::string_view name;
};

// The names whose flag is set, in the order given.
std::vector<std::string_view> ignored(std::initializer_list<KeyFlag> pairs);

}  // namespace inert

}  // namespace vornask::core::style
