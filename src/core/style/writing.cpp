/*
 * Builds a `TextCombineUpright` from a keyword or a digit count, or returns the message to show.
 * Keywords match exactly, so `None` is refused, and they carry a count of 0.
 */
#include "core/style/writing.hpp"

namespace vornask::core::style::writing {

std::expected<TextCombineUpright, std::string> keyword(std::string_view text) {
  if (text == "none") return TextCombineUpright{TextCombineUpright::Kind::none, 0};
  if (text == "all") return TextCombineUpright{TextCombineUpright::Kind::all, 0};
  return std::unexpected("unknown textCombineUpright keyword `" + std::string(text) +
                         "`; use `none`, `all`, or `{ digits: N }`");
}

std::expected<TextCombineUpright, std::string> digits_form(std::uint8_t count) {
  // Both ends are included: 2 and 4 pass, 1 and 5 fail.
  if (count >= 2 && count <= 4) return TextCombineUpright{TextCombineUpright::Kind::digits, count};
  return std::unexpected("textCombineUpright digits must be 2..=4, got " + std::to_string(count));
}

}  // namespace vornask::core::style::writing
