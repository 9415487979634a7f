// Grammars, accessors and equality of the style values, without YAML.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "style/border.hpp"
#include "style/enums.hpp"
#include "style/line_style.hpp"
#include "style/style.hpp"
#include "style/writing.hpp"

namespace {

using namespace vornask;
using style::TextDecoration;

// Builds style values directly in memory and pins down their contracts: which texts a grammar
// takes, how a partly set border fills its four sides, what counts as equal, and which set keys
// are reported as ignored. No state is shared between the tests, so they can run in any order.
// Refusals of the combine forms are compared with the exact message, so rewording an error breaks
// a test here.
TEST(TextDecorationGrammar, WordsAndRefusals) {
  // The first flag is underline and the second line-through, as the table below pairs them with
  // their words.
  const TextDecoration none{}, under{true, false}, through{false, true}, both{true, true};
  // Word order does not matter, and any run of blanks separates or pads the words, including tab,
  // newline and the ideographic space U+3000.
  const std::pair<std::string, TextDecoration> accepted[] = {
      {"none", none},
      {" none ", none},
      {"underline", under},
      {"line_through", through},
      {"underline line_through", both},
      {"line_through underline", both},
      {"underline   line_through", both},
      {"underline\tline_through", both},
      {"underline\nline_through", both},
      {"\u3000underline\u3000line_through\u3000", both},
  };
  for (const auto& [text, want] : accepted) {
    auto got = TextDecoration::parse(text);
    ASSERT_TRUE(got.has_value()) << text;
    EXPECT_EQ(*got, want) << text;
  }
  // Blank text is refused rather than read as `none`, `none` must stand alone, a repeated word is
  // an error, and matching is case-sensitive.
  for (const char* text : {"", "   ", "none underline", "none none", "underline underline",
                           "underline line_through underline", "Underline", "NONE", "line-through", "overline"}) {
    EXPECT_FALSE(TextDecoration::parse(text).has_value()) << text;
  }
}

TEST(TextCombineForms, KeywordAndDigits) {
  using style::digits_form;
  using style::combine_upright_keyword;
  using style::TextCombineUpright;
  EXPECT_EQ(combine_upright_keyword("none")->kind, TextCombineUpright::Kind::none);
  EXPECT_EQ(combine_upright_keyword("all")->kind, TextCombineUpright::Kind::all);
  for (const char* text : {"None", "ALL", " all", "digits", ""}) {
    // The message echoes the text untrimmed: " all" is refused with its leading space, while the
    // decoration grammar above accepts " none ".
    EXPECT_EQ(combine_upright_keyword(text).error(),
              std::string("unknown textCombineUpright keyword `") + text + "`; use `none`, `all`, or `{ digits: N }`");
  }
  for (std::uint8_t n : {2, 3, 4}) EXPECT_EQ(digits_form(n).value(), (TextCombineUpright{TextCombineUpright::Kind::digits, n}));
  // 1 and 5 sit just outside the range. std::to_string takes the uint8_t as a number, so the
  // expected text ends in "255", not in a character.
  for (std::uint8_t n : {0, 1, 5, 255}) {
    EXPECT_EQ(digits_form(n).error(), "textCombineUpright digits must be 2..=4, got " + std::to_string(n));
  }
  // The digit count takes part in equality, not just the kind.
  EXPECT_NE(*digits_form(2), *digits_form(3));
}

TEST(BorderSides, UniformAndPerSide) {
  using namespace vornask::style;
  EXPECT_EQ(BorderWidth{BorderWidth::uniform(2)}.sides(), (std::array<double, 4>{2, 2, 2, 2}));
  BorderWidth w;
  w.values[0] = 1;
  w.values[3] = 0.5;
  // Sides left unset read as width 0; below, an unset colour stays nullopt and an unset style
  // reads as solid.
  EXPECT_EQ(w.sides(), (std::array<double, 4>{1, 0, 0, 0.5}));
  BorderColor c;
  c.values[3] = "#00ff00";
  EXPECT_EQ(c.sides(), (std::array<std::optional<std::string>, 4>{std::nullopt, std::nullopt, std::nullopt, "#00ff00"}));
  EXPECT_EQ(BorderColor{BorderColor::uniform("#ff0000")}.sides()[2], "#ff0000");
  BorderStyle s;
  s.values[0] = BorderStyleKind::dotted;
  EXPECT_EQ(s.sides(), (std::array<BorderStyleKind, 4>{BorderStyleKind::dotted, BorderStyleKind::solid,
                                                        BorderStyleKind::solid, BorderStyleKind::solid}));
  // Same sides, different written form: not equal.
  BorderWidth four;
  four.values = {1.0, 1.0, 1.0, 1.0};
  EXPECT_NE(four, BorderWidth{BorderWidth::uniform(1)});
  // 0 and -0.0 compare equal as doubles although their bits differ, so equality here cannot be a
  // byte comparison.
  EXPECT_EQ(BorderWidth{BorderWidth::uniform(0)}, BorderWidth{BorderWidth::uniform(-0.0)});
}

TEST(StyleEquality, FieldByField) {
  style::Style a, b;
  EXPECT_TRUE(a.is_empty());
  a.font_size = geometry::Length::pt(10);
  b.font_size = geometry::Length::pt(10.0);
  EXPECT_TRUE(a.eq(b));
  // 1 cm and 10 mm are the same length, but eq compares the value and unit as written and converts
  // nothing.
  b.font_size = geometry::Length::physical(1, geometry::PhysicalUnit::Cm);
  a.font_size = geometry::Length::physical(10, geometry::PhysicalUnit::Mm);
  EXPECT_FALSE(a.eq(b));
  style::Style o;
  o.opacity = 1;
  EXPECT_FALSE(o.is_empty());
  style::Style n1, n2;
  // NaN is unequal to itself, so two styles that both hold it are not eq.
  n1.line_height = std::nan("");
  n2.line_height = std::nan("");
  EXPECT_FALSE(n1.eq(n2));
}

TEST(InertKeys, ListOrderNotTemplateOrder) {
  style::Style s;
  EXPECT_TRUE(s.ignored_span_keys().empty());
  EXPECT_TRUE(s.ignored_shape_keys().empty());
  // The fields are set in a different order from the one expected below, so the result must follow
  // a fixed key order, not the order of assignment. lineHeight appears in both lists.
  s.border_width = style::BorderWidth{style::BorderWidth::uniform(1)};
  s.color = "red";
  s.font_size = geometry::Length::pt(12);
  s.line_height = 1.4;
  s.opacity = 1;
  s.background_color = "";
  EXPECT_EQ(s.ignored_span_keys(), (std::vector<std::string_view>{"lineHeight", "backgroundColor", "borderWidth", "opacity"}));
  EXPECT_EQ(s.ignored_shape_keys(), (std::vector<std::string_view>{"fontSize", "lineHeight", "color"}));
}

TEST(LineStyleDefault, AnySetFieldCounts) {
  EXPECT_TRUE(style::LineStyle{}.is_default());
  style::LineStyle s;
  // One set field is enough to make the style non-default.
  s.opacity = 1;
  EXPECT_FALSE(s.is_default());
}

}  // namespace vornask::core
