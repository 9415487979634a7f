// Keyword values of the style record: alignment, line breaking, font and
// overflow, and the text decoration value (read by style::decoration).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vornask::style {

enum class TextAlign : std::uint8_t { left, center, right };
enum class VerticalAlign : std::uint8_t { top, middle, bottom };
enum class LineBreak : std::uint8_t { normal, strict, loose, anywhere };
enum class TextSpacingTrim : std::uint8_t { space_all, normal, trim_start };
enum class HangingPunctuation : std::uint8_t { none, allow_end, force_end };
enum class TextOverflow : std::uint8_t { visible, shrink, ellipsis, clip };
enum class FontWeight : std::uint8_t { normal, bold };
enum class FontStyle : std::uint8_t { normal, italic };
enum class Overflow : std::uint8_t { visible, hidden };

// Keywords in declared order (index = enumerator).
inline constexpr std::array<std::string_view, 3> text_align_keywords{"left", "center", "right"};
inline constexpr std::array<std::string_view, 3> vertical_align_keywords{"top", "middle", "bottom"};
inline constexpr std::array<std::string_view, 4> line_break_keywords{"normal", "strict", "loose", "anywhere"};
inline constexpr std::array<std::string_view, 3> text_spacing_trim_keywords{"space_all", "normal", "trim_start"};
inline constexpr std::array<std::string_view, 3> hanging_punctuation_keywords{"none", "allow_end", "force_end"};
inline constexpr std::array<std::string_view, 4> text_overflow_keywords{"visible", "shrink", "ellipsis", "clip"};
inline constexpr std::array<std::string_view, 2> font_weight_keywords{"normal", "bold"};
inline constexpr std::array<std::string_view, 2> font_style_keywords{"normal", "italic"};
inline constexpr std::array<std::string_view, 2> overflow_keywords{"visible", "hidden"};

// The plain keyword text (font pack manifests write faces with it).
constexpr std::string_view keyword(FontWeight w) { return font_weight_keywords[static_cast<std::size_t>(w)]; }
constexpr std::string_view keyword(FontStyle s) { return font_style_keywords[static_cast<std::size_t>(s)]; }

// Which decoration lines are drawn; both unset is the value `none`.
struct TextDecoration {
  bool underline = false;
  bool line_through = false;

  // White-space separated words: `none` alone, or `underline` and/or
  // `line_through` once each in any order. Nothing else. (Defined with its
  // reader in decoration.cpp.)
  static std::optional<TextDecoration> parse(std::string_view text);

  friend constexpr bool operator==(const TextDecoration&, const TextDecoration&) = default;
};
}  // namespace vornask::style
