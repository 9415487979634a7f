// The YAML readers of the style records. Parsing uses them; the
// record headers stay plain C++ so that code reading the records never
// compiles the YAML layer.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "style/border.hpp"
#include "style/decoration.hpp"
#include "style/enums.hpp"
#include "style/line_style.hpp"
#include "style/style.hpp"
#include "style/writing.hpp"
#include "platform/yaml/choice.hpp"
#include "platform/yaml/read.hpp"
#include "platform/yaml/record.hpp"

namespace vornask::style {

// ---- border (both paths) ---------------------------------------------------
inline constexpr platform::yaml::Keywords<BorderStyleKind, 4> read_border_style_kind{border_style_kind_keywords};
// A number (never below zero) or a per-side map of numbers.
platform::yaml::Result<BorderWidth> read_border_width(platform::yaml::Input in);
// A string or a per-side map of texts.
platform::yaml::Result<BorderColor> read_border_color(platform::yaml::Input in);
// A pattern keyword or a per-side map of keywords.
platform::yaml::Result<BorderStyle> read_border_style(platform::yaml::Input in);

// ---- decoration ------------------------------------------------------------
// A text (on the stream any scalar's text, tags ignored; elsewhere a string
// only) through TextDecoration::parse.
platform::yaml::Result<TextDecoration> read_text_decoration(platform::yaml::Input in);

// ---- enums (both paths) ----------------------------------------------------
inline constexpr platform::yaml::Keywords<TextAlign, 3> read_text_align{text_align_keywords};
inline constexpr platform::yaml::Keywords<VerticalAlign, 3> read_vertical_align{vertical_align_keywords};
inline constexpr platform::yaml::Keywords<LineBreak, 4> read_line_break{line_break_keywords};
inline constexpr platform::yaml::Keywords<TextSpacingTrim, 3> read_text_spacing_trim{text_spacing_trim_keywords};
inline constexpr platform::yaml::Keywords<HangingPunctuation, 3> read_hanging_punctuation{
    hanging_punctuation_keywords};
inline constexpr platform::yaml::Keywords<TextOverflow, 4> read_text_overflow{text_overflow_keywords};
inline constexpr platform::yaml::Keywords<FontWeight, 2> read_font_weight{font_weight_keywords};
inline constexpr platform::yaml::Keywords<FontStyle, 2> read_font_style{font_style_keywords};
inline constexpr platform::yaml::Keywords<Overflow, 2> read_overflow{overflow_keywords};

// ---- line_style ------------------------------------------------------------
// A mapping of the four keys or their sequence form, from buffered content.
platform::yaml::Result<LineStyle> read_line_style(platform::yaml::Input in);

// ---- style -----------------------------------------------------------------
platform::yaml::Result<Style> read_style(platform::yaml::Input in);
// The same, filling `out` where it lies (a style already on the heap).
platform::yaml::Result<void> read_style_into(platform::yaml::Input in, Style& out);
// A length that is not a percentage.
platform::yaml::Result<geometry::Length> read_letter_spacing(platform::yaml::Input in);
// The named-style registry: a mapping (or an empty value) of name to Style.
platform::yaml::Result<std::map<std::string, Style>> read_style_map(platform::yaml::Input in);

// ---- writing (both paths) --------------------------------------------------
inline constexpr platform::yaml::Keywords<WritingMode, 2> read_writing_mode{writing_mode_keywords};
inline constexpr platform::yaml::Keywords<TextOrientation, 2> read_text_orientation{text_orientation_keywords};
// A string (`none`, `all`) or the map `{ digits: N }`.
platform::yaml::Result<TextCombineUpright> read_text_combine_upright(platform::yaml::Input in);

}  // namespace vornask::style
