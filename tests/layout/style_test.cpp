/*
 * Checks how a layout context turns the style values of a template into usable ones: sizes and
 * line heights are range-checked, hex colors parsed, and named and inline styles merged over the
 * inherited style. The two table-driven tests build a fresh Fixture per row, so the diagnostics
 * compared come from a single call. Expected diagnostics are whole "code: message" strings, so
 * rewording a message means updating the rows here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support.hpp"

namespace vornask::layout {
namespace {

using testing::Fixture;
using testing::texts;

TEST(SaneValues, SizesAndFactorsThatAreNotPositiveFiniteOrAboveTheCapAreReplaced) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Both checks share one signature, so a member pointer in each row lets one table drive them.
  const auto size = &Ctx::sane_font_size;
  const auto factor = &Ctx::sane_line_height;
  // The cap is inclusive and replaces rather than clamps: 1000 passes, while 1001 becomes 10, not
  // 1000. NaN and infinity show up as 0 in the message, just like a real zero.
  const struct {
    double (Ctx::*check)(double);
    double in, out;
    const char* diagnostic;
  } cases[] = {
      {size, 12, 12, nullptr},
      {size, 1000, 1000, nullptr},
      {size, 0, 10, "invalid_font_size: fontSize 0 is not a positive finite number; using 10"},
      {size, -1, 10, "invalid_font_size: fontSize -1 is not a positive finite number; using 10"},
      {size, nan, 10, "invalid_font_size: fontSize 0 is not a positive finite number; using 10"},
      {size, 1001, 10, "font_size_out_of_range: fontSize 1001pt exceeds the 1000pt cap; using 10"},
      {factor, 1.2, 1.2, nullptr},
      {factor, 0, 1.4, "invalid_line_height: lineHeight 0 is not a positive finite number; using 1.4"},
      {factor, inf, 1.4, "invalid_line_height: lineHeight 0 is not a positive finite number; using 1.4"},
      {factor, 1000.5, 1.4, "line_height_out_of_range: lineHeight 1000.5 exceeds the 1000 cap; using 1.4"},
  };
  for (const auto& c : cases) {
    Fixture f;
    EXPECT_EQ((f.ctx.*c.check)(c.in), c.out) << c.in;
    EXPECT_EQ(texts(f.ctx.diagnostics),
              c.diagnostic ? std::vector<std::string>{c.diagnostic} : std::vector<std::string>{})
        << c.in;
  }
}

TEST(ColorOrBlack, ParsesHexAndFallsBackToBlack) {
  // Channels are the byte over 255, so 0x80 gives 128 / 255. Upper-case digits parse, three-digit
  // shorthand does not, and an absent color is black with nothing reported.
  const struct {
    std::optional<std::string> in;
    layout_tree::Color out;
    const char* diagnostic;
  } cases[] = {
      {std::nullopt, {0, 0, 0}, nullptr},
      {"#ff8000", {1, 128 / 255.0f, 0}, nullptr},
      {"#FFFFFF", {1, 1, 1}, nullptr},
      {"red", {0, 0, 0}, "invalid_color: `red` is not a #rrggbb color; using black"},
      {"#fff", {0, 0, 0}, "invalid_color: `#fff` is not a #rrggbb color; using black"},
      {"#12345g", {0, 0, 0}, "invalid_color: `#12345g` is not a #rrggbb color; using black"},
  };
  for (const auto& c : cases) {
    Fixture f;
    EXPECT_EQ(f.ctx.color_or_black(c.in), c.out) << c.in.value_or("none");
    EXPECT_EQ(texts(f.ctx.diagnostics),
              c.diagnostic ? std::vector<std::string>{c.diagnostic} : std::vector<std::string>{});
  }
}

TEST(ResolveStyle, NamedStylesInOrderThenInlineOverTheBaseStylesChild) {
  std::string yaml(testing::empty_template);
  yaml += "styles:\n";
  // Each style's line height is its own number, so the resolved value tells which name was applied
  // last.
  for (int i = 1; i <= 17; ++i) yaml += "  s" + std::to_string(i) + ":\n    lineHeight: " + std::to_string(i) + "\n";
  yaml += "  big:\n    fontSize: 2em\n    color: \"#00ff00\"\n  boxed:\n    backgroundColor: \"#eeeeee\"\n";
  Fixture f({.template_yaml = yaml});
  Ctx& ctx = f.ctx;
  ctx.style.background_color = "#000000";  // a box property: never inherited
  ctx.style.text_align = style::TextAlign::right;

  // No style is called "missing"; the empty diagnostics below show that an unknown name is passed
  // over silently here.
  std::vector<std::string> names{"big", "missing", "boxed"};
  style::Style inline_style;
  inline_style.color = "#0000ff";
  auto s = ctx.resolve_style(names, inline_style);
  // 2em is taken against the inherited 10 pt, giving 20.
  EXPECT_EQ(s.font_size, 20);
  EXPECT_EQ(s.color, "#0000ff");
  EXPECT_EQ(s.background_color, "#eeeeee");
  EXPECT_EQ(s.text_align, style::TextAlign::right);
  EXPECT_TRUE(ctx.diagnostics.items.empty());

  s = ctx.resolve_style(std::vector<std::string>{"boxed"}, {});
  EXPECT_EQ(s.background_color, "#eeeeee");
  EXPECT_FALSE(ctx.resolve_style({}, {}).background_color);

  // Only the first 16 names apply: s17 comes too late.
  std::vector<std::string> many;
  for (int i = 1; i <= 17; ++i) many.push_back("s" + std::to_string(i));
  // Later names override earlier ones, so 16 means s16 was the last applied; without the limit
  // this would be 17.
  EXPECT_EQ(ctx.resolve_style(many, {}).line_height, 16);
}

}  // namespace
}  // namespace vornask::layout
