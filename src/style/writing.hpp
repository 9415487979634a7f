// Writing mode, character orientation in vertical columns and text
// combination (tate-chu-yoko).
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <optional>
#include <string_view>

namespace vornask::style {

enum class WritingMode : std::uint8_t { horizontal_tb, vertical_rl };
enum class TextOrientation : std::uint8_t { mixed, upright };

inline constexpr std::array<std::string_view, 2> writing_mode_keywords{"horizontal_tb", "vertical_rl"};
inline constexpr std::array<std::string_view, 2> text_orientation_keywords{"mixed", "upright"};

// The combination as a template writes it. A read value of kind digits has a
// count of 2, 3 or 4.
struct TextCombineUpright {
  enum class Kind : std::uint8_t { none, digits, all };
  Kind kind = Kind::none;
  std::uint8_t count = 0;  // digits only

  friend constexpr bool operator==(const TextCombineUpright& a, const TextCombineUpright& b) {
    return a.kind == b.kind && (a.kind != Kind::digits || a.count == b.count);
  }
};

// The combination layout carries; "combine nothing" is an absent value.
struct TextCombine {
  enum class Kind : std::uint8_t { digits, all };
  Kind kind = Kind::all;
  std::uint8_t count = 0;  // digits only

  friend constexpr bool operator==(const TextCombine& a, const TextCombine& b) {
    return a.kind == b.kind && (a.kind != Kind::digits || a.count == b.count);
  }
};

// `none` or `all`.
std::expected<TextCombineUpright, std::string> combine_upright_keyword(std::string_view text);
// The map form's count: 2, 3 or 4.
std::expected<TextCombineUpright, std::string> digits_form(std::uint8_t count);
}  // namespace vornask::style
