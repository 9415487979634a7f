/*
 * Reads a decoration in two stages: the reader checks that the node is text, then parse takes it
 * word by word.
 */
#include "style/decoration.hpp"

#include "geometry/scan.hpp"
#include "platform/yaml/error.hpp"
#include "style/readers.hpp"

namespace vornask::style {

std::optional<TextDecoration> TextDecoration::parse(std::string_view text) {
  std::string_view rest = text;
  std::string_view word = geometry::next_word(rest);
  // Empty or blank text is not the same as `none`: it is refused.
  if (word.empty()) return std::nullopt;
  if (word == "none") {
    if (!geometry::next_word(rest).empty()) return std::nullopt;
    return TextDecoration{};
  }
  TextDecoration out;
  for (; !word.empty(); word = geometry::next_word(rest)) {
    bool& flag = word == "underline" ? out.underline : out.line_through;
    // An unknown word also binds to line_through, but returns before the flag is set. A flag
    // already set means a repeat, so "underline underline" fails.
    if ((word != "underline" && word != "line_through") || flag) return std::nullopt;
    flag = true;
  }
  return out;
}

platform::yaml::Result<TextDecoration> read_text_decoration(platform::yaml::Input in) {
  namespace yaml = platform::yaml;
  constexpr std::string_view expected = "`none`, `underline`, `line_through`, or `underline line_through`";
  const yaml::Node& n = in.node();
  // On a stream any scalar counts as text, so a bad one is reported as an invalid value, not an
  // invalid type.
  const bool is_text = in.on_stream() ? n.is_scalar() : n.kind() == yaml::Kind::String;
  if (!is_text) return yaml::fail(in.invalid_type(expected));
  if (auto value = TextDecoration::parse(n.text())) return *value;
  return yaml::fail(yaml::invalid_value(yaml::describe_string(n.text()), expected));
}

}  // namespace vornask::style
