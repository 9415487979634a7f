/*
 * Turns YAML into Style values and names the set keys that have no effect on a span or a shape.
 * One constexpr record ties the YAML keys to the fields, and the single, in-place and registry
 * readers all go through it, so they accept the same keys. The ignored-key lists are separate
 * tables that repeat the spellings, so a new property needs a field, a record entry and a decision
 * for each list.
 */
#include "style/style.hpp"

#include "style/decoration.hpp"
#include "platform/yaml/record.hpp"
#include "geometry/readers.hpp"
#include "style/readers.hpp"

namespace vornask::style {

// The result holds views, not copies, so the names must outlive it. Both callers in this file pass
// string literals, which last for the whole program.
std::vector<std::string_view> ignored(std::initializer_list<KeyFlag> pairs) {
  std::vector<std::string_view> out;
  for (const KeyFlag& p : pairs) {
    if (p.set) out.push_back(p.name);
  }
  return out;
}

// Leaves out the eight keys that do act on a span: the font keys, color, letterSpacing,
// textDecoration and textCombineUpright. The test is whether a key is set, not its value, so an
// opacity of 1 is still listed.
std::vector<std::string_view> Style::ignored_span_keys() const {
  return ignored({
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

// Leaves out only backgroundColor, the four border keys and opacity, which are what a shape uses.
// With fontSize and opacity both set, the result is just fontSize.
std::vector<std::string_view> Style::ignored_shape_keys() const {
  return ignored({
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

namespace {

namespace yaml = platform::yaml;

// The entries stand in the order of the fields in Style. The sequence form carries no key names,
// so moving an entry here would change what a position in such a sequence means.
constexpr auto style_record = yaml::record<Style>(
    "Style", yaml::optional("fontSize", &Style::font_size, &geometry::read_length),
    yaml::optional("fontFamily", &Style::font_family, yaml::text),
    yaml::optional("lineHeight", &Style::line_height, yaml::f64), yaml::optional("color", &Style::color, yaml::text),
    yaml::optional("textAlign", &Style::text_align, read_text_align),
    yaml::optional("verticalAlign", &Style::vertical_align, read_vertical_align),
    yaml::optional("lineBreak", &Style::line_break, read_line_break),
    yaml::optional("textSpacingTrim", &Style::text_spacing_trim, read_text_spacing_trim),
    yaml::optional("hangingPunctuation", &Style::hanging_punctuation, read_hanging_punctuation),
    yaml::optional("backgroundColor", &Style::background_color, yaml::text),
    yaml::optional("borderWidth", &Style::border_width, &read_border_width),
    yaml::optional("borderColor", &Style::border_color, &read_border_color),
    yaml::optional("borderStyle", &Style::border_style, &read_border_style),
    yaml::optional("borderRadius", &Style::border_radius, &geometry::read_length),
    yaml::optional("textOverflow", &Style::text_overflow, read_text_overflow),
    yaml::optional("fontWeight", &Style::font_weight, read_font_weight),
    yaml::optional("fontStyle", &Style::font_style, read_font_style),
    yaml::optional("letterSpacing", &Style::letter_spacing, &read_letter_spacing),
    yaml::optional("overflow", &Style::overflow, read_overflow),
    yaml::optional("textDecoration", &Style::text_decoration, &read_text_decoration),
    yaml::optional("opacity", &Style::opacity, yaml::f64),
    yaml::optional("writingMode", &Style::writing_mode, read_writing_mode),
    yaml::optional("textOrientation", &Style::text_orientation, read_text_orientation),
    yaml::optional("textCombineUpright", &Style::text_combine_upright, &read_text_combine_upright));

}  // namespace

yaml::Result<Style> read_style(yaml::Input in) { return style_record(in); }
yaml::Result<void> read_style_into(yaml::Input in, Style& out) { return style_record.read_into(in, out); }

// Any length is read first, so a malformed one keeps the error of geometry::read_length. Success
// is tested before the form because a failed result has no length to look at. `5%` reads as a
// length and is then refused here, while `0.1em` passes through unchanged.
yaml::Result<geometry::Length> read_letter_spacing(yaml::Input in) {
  auto spacing = geometry::read_length(in);
  if (spacing && spacing->form == geometry::Length::Form::Percent) {
    return yaml::fail("letterSpacing does not take `%`; use pt, mm/cm/in, or em/rem");
  }
  return spacing;
}

// Each value goes through the same record as a single style, so a named style takes the same keys
// as an inline one.
yaml::Result<std::map<std::string, Style>> read_style_map(yaml::Input in) { return yaml::map(style_record)(in); }

}  // namespace vornask::style
