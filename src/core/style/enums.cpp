/*
 * Reads text decorations as a set of words in either order, with `none` allowed only alone.
 */
#include "core/style/enums.hpp"

#include "core/geometry/scan.hpp"

namespace vornask::core::style::enums {

std::optional<TextDecoration> TextDecoration::parse(std::string_view text) {
  std::string_view rest = text;
  std::string_view word = scan::next_word(rest);
  if (word.empty()) return std::nullopt;
  if (word == "none") {
    if (!scan::next_word(rest).empty()) return std::nullopt;
    return TextDecoration{};
  }
  TextDecoration out;
  for (; !word.empty(); word = scan::next_word(rest)) {
    bool& flag = word == "underline" ? out.underline : out.line_through;
    // An unknown word also binds `line_through`, so this test must come before the write. A
    // repeated word finds its flag set and fails.
    if ((word != "underline" && word != "line_through") || flag) return std::nullopt;
    flag = true;
  }
  return out;
}

}  // namespace vornask::core::style::enums
