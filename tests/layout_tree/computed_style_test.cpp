/*
 * Checks how a ComputedStyle is derived from written styles. Starting from the root defaults,
 * overlaid applies the settings present in a style::Style and resolves its lengths to points, and
 * child produces the style that nested content starts from. The font size has to be resolved
 * before other em lengths in the same overlay, since those refer to the new size.
 */
#include "layout_tree/computed_style.hpp"

#include <gtest/gtest.h>

namespace vornask::layout_tree {
namespace {

using geometry::Length;

// A style setting what `set` sets.
template <class F>
style::Style with(F set) {
  style::Style s;
  set(s);
  return s;
}

TEST(ComputedStyle, RootDefaults) {
  const ComputedStyle s;
  EXPECT_EQ(s.font_size, 10);
  EXPECT_EQ(s.root_font_size, 10);
  EXPECT_EQ(s.line_height, 1.4);
  EXPECT_EQ(s.opacity, 1);
  EXPECT_EQ(s.letter_spacing, 0);
  EXPECT_EQ(s.border_width, (std::array<double, 4>{0, 0, 0, 0}));
  EXPECT_FALSE(s.color || s.background_color || s.writing_mode || s.vertical_align);
}

TEST(ComputedStyle, FontSizeResolvesAgainstTheCurrentAndTheRootSize) {
  ComputedStyle base;
  // The two sizes differ so that their roles can be told apart: 1.5em is 18 and 50% is 6 against
  // the current 12, while 2rem is 16 against the root 8. Physical units ignore both; 10mm is 10 /
  // 25.4 * 72 points.
  base.font_size = 12;
  base.root_font_size = 8;
  const struct {
    Length size;
    double points;
  } cases[] = {
      {Length::pt(9), 9},
      {Length::physical(10, geometry::PhysicalUnit::Mm), 28.34645669291339},
      {Length::physical(1, geometry::PhysicalUnit::In), 72},
      {Length::em(1.5), 18},
      {Length::percent(50), 6},
      {Length::rem(2), 16},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(base.overlaid(with([&](auto& s) { s.font_size = c.size; })).font_size, c.points) << c.points;
  }
}

TEST(ComputedStyle, LetterSpacingInEmFollowsTheNewFontSize) {
  const auto s = ComputedStyle{}.overlaid(with([](auto& s) {
    s.font_size = Length::pt(20);
    s.letter_spacing = Length::em(0.1);
  }));
  // 0.1em is 0.1 * 20 = 2; against the old size of 10 it would be 1. The rem overlay then gives
  // 10, so the root size did not follow the change to 20.
  EXPECT_DOUBLE_EQ(s.letter_spacing, 2);
  EXPECT_DOUBLE_EQ(s.overlaid(with([](auto& s) { s.letter_spacing = Length::rem(1); })).letter_spacing, 10);
}

TEST(ComputedStyle, OverlayAppliesOnlyWhatIsSetAndBorderSidesOneByOne) {
  // Sides are indexed from the top, with 3 for the left. A side without a value is left alone by
  // the overlay, so the earlier width of 1 remains on the other three.
  style::BorderWidth top_only;
  top_only.values[0] = 3;
  style::BorderColor red_left;
  red_left.values[3] = "#ff0000";
  const auto s = ComputedStyle{}
                     .overlaid(with([](auto& s) {
                       s.color = "#112233";
                       s.border_width = style::BorderWidth{style::BorderWidth::uniform(1)};
                       s.border_style = style::BorderStyle{style::BorderStyle::uniform(style::BorderStyleKind::dashed)};
                     }))
                     .overlaid(with([&](auto& s) {
                       s.line_height = 2;
                       s.border_width = top_only;
                       s.border_color = red_left;
                     }));
  EXPECT_EQ(s.color, "#112233");
  EXPECT_EQ(s.line_height, 2);
  EXPECT_EQ(s.border_width, (std::array<double, 4>{3, 1, 1, 1}));
  EXPECT_EQ(s.border_color[3], "#ff0000");
  // Setting the left colour does not fill in the others; the top one stays unset.
  EXPECT_FALSE(s.border_color[0]);
  EXPECT_EQ(s.border_style[2], style::BorderStyleKind::dashed);
  EXPECT_EQ(s.font_size, 10);
}

TEST(ComputedStyle, ChildKeepsTextPropertiesAndResetsBoxProperties) {
  const auto parent = ComputedStyle{}.overlaid(with([](auto& s) {
    s.font_size = Length::pt(14);
    s.font_family = "Serif";
    s.color = "#010203";
    s.text_align = style::TextAlign::center;
    s.vertical_align = style::VerticalAlign::bottom;
    s.background_color = "#eeeeee";
    s.border_width = style::BorderWidth{style::BorderWidth::uniform(2)};
    s.border_color = style::BorderColor{style::BorderColor::uniform("#000000")};
    s.border_radius = Length::pt(4);
    s.text_overflow = style::TextOverflow::ellipsis;
    s.overflow = style::Overflow::hidden;
    s.opacity = 0.5;
    s.writing_mode = style::WritingMode::vertical_rl;
  }));
  const auto child = parent.child();
  // The inherited size is the resolved 14 points, so nesting alone does not scale it again.
  EXPECT_EQ(child.font_size, 14);
  EXPECT_EQ(child.font_family, "Serif");
  EXPECT_EQ(child.color, "#010203");
  EXPECT_EQ(child.text_align, style::TextAlign::center);
  EXPECT_EQ(child.text_overflow, style::TextOverflow::ellipsis);
  EXPECT_EQ(child.writing_mode, style::WritingMode::vertical_rl);
  // Although vertical_align and overflow sound like text_align and text_overflow, which are kept
  // above, they belong to the box and start unset in the child.
  EXPECT_FALSE(child.vertical_align || child.background_color || child.border_radius || child.overflow);
  EXPECT_EQ(child.border_width, (std::array<double, 4>{0, 0, 0, 0}));
  EXPECT_FALSE(child.border_color[0]);
  // Opacity returns to 1 instead of staying at the parent's 0.5.
  EXPECT_EQ(child.opacity, 1);
}

}  // namespace
}  // namespace vornask::layout_tree
