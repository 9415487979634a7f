/*
 * Lists the set keys of a style that do nothing on a span or on a shape. Both methods pair a
 * presence flag with the key's written name and let `inert::ignored` keep the set ones. A style
 * with `color` and `opacity` gives `opacity` for a span and `color` for a shape.
 */
#include "core/style/style.hpp"

namespace vornask::core::style {

namespace inert {

// The names are views, so their text must outlive the result; the string literals passed below do.
std::vector<std::string_view> ignored(std::initializer_list<KeyFlag> pairs) {
  std::vector<std::string_view> out;
  for (const KeyFlag& p : pairs) {
    if (p.set) out.push_back(p.name);
  }
  return out;
}

}  // namespace inert

// Presence alone counts: a key written with its default value is still listed. A new field of
// `Style` is not picked up here until it gets its own row.
std::vector<std::string_view> Style::ignored_span_keys() const {
  return inert::ignored({
      {line_height.has_value(), "lineHeight"},
      {text_align.has_value(), "textAlign"},
      {vertical_align.has_value(), "verticalAlign"},
      {line_break.has_value(), "lineBreak"},
      {text_spacing_trim.has_value(), "textSpacingTrim"},
      {hanging_punctuation.has_value(), "hangingPunctuation"},
      {background_color.has_value(), "backgroundColor"},
      {border_width.has_value(), "borderWidth"},
      {border_color.has_value(), "borderColor"},
      {border_style.has_value(), "borderStyle"},
      {border_radius.has_value(), "borderRadius"},
      {text_overflow.has_value(), "textOverflow"},
      {overflow.has_value(), "overflow"},
      {opacity.has_value(), "opacity"},
      {writing_mode.has_value(), "writingMode"},
      {text_orientation.has_value(), "textOrientation"},
  });
}

// The fields left out are the background, the four border keys and opacity, which a shape does
// use.
std::vector<std::string_view> Style::ignored_shape_keys() const {
  return inert::ignored({
      {font_size.has_value(), "fontSize"},
      {font_family.has_value(), "fontFamily"},
      {font_weight.has_value(), "fontWeight"},
      {font_style.has_value(), "fontStyle"},
      {letter_spacing.has_value(), "letterSpacing"},
      {line_height.has_value(), "lineHeight"},
      {color.has_value(), "color"},
      {text_align.has_value(), "textAlign"},
      {vertical_align.has_value(), "verticalAlign"},
      {line_break.has_value(), "lineBreak"},
      {text_spacing_trim.has_value(), "textSpacingTrim"},
      {hanging_punctuation.has_value(), "hangingPunctuation"},
      {text_overflow.has_value(), "textOverflow"},
      {overflow.has_value(), "overflow"},
      {text_decoration.has_value(), "textDecoration"},
      {writing_mode.has_value(), "writingMode"},
      {text_orientation.has_value(), "textOrientation"},
      {text_combine_upright.has_value(), "textCombineUpright"},
  });
}

}  // namespace vornask::core::style
