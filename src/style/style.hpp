// The style record: 24 optional appearance properties, each unset or held as
// written. How styles combine and what unset keys fall back to is layout's.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/length.hpp"
#include "style/border.hpp"
#include "style/enums.hpp"
#include "style/writing.hpp"

namespace vornask::style {

struct Style {
  std::optional<geometry::Length> font_size;
  std::optional<std::string> font_family;
  std::optional<double> line_height;
  std::optional<std::string> color;
  std::optional<TextAlign> text_align;
  std::optional<VerticalAlign> vertical_align;
  std::optional<LineBreak> line_break;
  std::optional<TextSpacingTrim> text_spacing_trim;
  std::optional<HangingPunctuation> hanging_punctuation;
  std::optional<std::string> background_color;
  std::optional<BorderWidth> border_width;
  std::optional<BorderColor> border_color;
  std::optional<BorderStyle> border_style;
  std::optional<geometry::Length> border_radius;
  std::optional<TextOverflow> text_overflow;
  std::optional<FontWeight> font_weight;
  std::optional<FontStyle> font_style;
  std::optional<geometry::Length> letter_spacing;  // never a percentage
  std::optional<Overflow> overflow;
  std::optional<TextDecoration> text_decoration;
  std::optional<double> opacity;
  std::optional<WritingMode> writing_mode;
  std::optional<TextOrientation> text_orientation;
  std::optional<TextCombineUpright> text_combine_upright;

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

// One record serves both paths: buffered content (inline styles: a mapping
// or the positional sequence form, text keys take strings only) and the
// stream (named styles and `defaults.style`: a mapping or an empty value,
// text keys take any scalar's text).


struct KeyFlag {
  bool set;
  std::string_view name;
};

// The names whose flag is set, in the order given.
std::vector<std::string_view> ignored(std::initializer_list<KeyFlag> pairs);
}  // namespace vornask::style
