/*
 * Reads textCombineUpright, written either as a keyword or as a `{ digits: N }` map. The reader
 * chooses the form by the kind of node, then leaves the value to one of two plain checks whose
 * string errors are lifted into YAML results.
 */
#include "style/writing.hpp"

#include "geometry/read_checked.hpp"
#include "platform/yaml/error.hpp"
#include "platform/yaml/record.hpp"
#include "style/readers.hpp"

namespace vornask::style {

std::expected<TextCombineUpright, std::string> combine_upright_keyword(std::string_view text) {
  if (text == "none") return TextCombineUpright{TextCombineUpright::Kind::none, 0};
  if (text == "all") return TextCombineUpright{TextCombineUpright::Kind::all, 0};
  return std::unexpected("unknown textCombineUpright keyword `" + std::string(text) +
                         "`; use `none`, `all`, or `{ digits: N }`");
}

std::expected<TextCombineUpright, std::string> digits_form(std::uint8_t count) {
  if (count >= 2 && count <= 4) return TextCombineUpright{TextCombineUpright::Kind::digits, count};
  return std::unexpected("textCombineUpright digits must be 2..=4, got " + std::to_string(count));
}

namespace {

namespace yaml = platform::yaml;

// Holds the raw count between the record and the range check: `{ digits: 7 }` fits a u8 and fills
// this, then fails in digits_form.
struct DigitsForm {
  std::uint8_t digits = 0;
};

constexpr auto digits_record = yaml::record<DigitsForm>("DigitsForm", yaml::required("digits", &DigitsForm::digits, yaml::u8));

}  // namespace

// Both forms need an untagged node, so a tagged `all` falls through to the type error, as a number
// or a sequence does.
yaml::Result<TextCombineUpright> read_text_combine_upright(yaml::Input in) {
  const yaml::Node& n = in.node();
  if (!n.tagged() && n.kind() == yaml::Kind::String) return geometry::lift(combine_upright_keyword(n.text()));
  if (!n.tagged() && n.kind() == yaml::Kind::Mapping) {
    // The record checks the key and the u8 range first, so a second key or
    // a count over 255 is reported before the 2..=4 range.
    return geometry::read_then(in, digits_record, [](DigitsForm form) { return digits_form(form.digits); });
  }
  return yaml::fail(yaml::invalid_type(yaml::describe(n), "`none`, `all`, or a map `{ digits: 2..=4 }`"));
}

}  // namespace vornask::style
