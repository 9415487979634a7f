/*
 * Checks the drawable items of the layout tree and the way text styles are stored. line_runs gives
 * one view per run of a line, or a single view in the block's style when the line has no runs.
 * Styles sit in holders that share a record between copies until one of them is edited, and
 * TextStylePool lets equal styles that were interned recently share a record too.
 * rounded_rect_cmds builds the path of a rectangle with elliptic corners, and kind_name names the
 * shape an item holds.
 */
#include "layout_tree/tree.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace vornask::layout_tree {
namespace {

using image::Close;
using image::CurveTo;
using image::LineTo;
using image::MoveTo;

// Sets fallbacks, decorations, a link and synthetic bold so that tests can tell what a view takes
// from the block and what a run leaves out.
TextBlock block() {
  TextBlock b;
  b.style.edit().font_id = "serif";
  b.style.edit().fallback_ids = {"gothic"};
  b.style.edit().font_size = 12;
  b.style.edit().letter_spacing = 0.5;
  b.style.edit().color = {1, 0, 0};
  b.style.edit().synthetic_bold = true;
  b.style.edit().decorations = {{13, 0.6}};
  b.style.edit().link = "https://example.com";
  b.style.edit().text_spacing_trim = style::TextSpacingTrim::normal;
  return b;
}

TEST(LineRuns, ALineWithoutRunsIsOneViewInTheBlockStyle) {
  const TextBlock b = block();
  const TextLine line{.text = "abc", .x = 20, .y = 30, .width = 40};
  const auto views = b.line_runs(line);
  // The single view takes its place from the line and its look from the block. The size is
  // asserted first because views[0] is read right after.
  ASSERT_EQ(views.size(), 1u);
  const auto& v = views[0];
  EXPECT_EQ(v.text, "abc");
  EXPECT_EQ(v.font_id, "serif");
  ASSERT_EQ(v.fallback_ids.size(), 1u);
  EXPECT_EQ(v.fallback_ids[0], "gothic");
  EXPECT_EQ(v.decorations.size(), 1u);
  EXPECT_EQ(v.x, 20);
  EXPECT_EQ(v.width, 40);
  EXPECT_EQ(v.font_size, 12);
  EXPECT_EQ(v.letter_spacing, 0.5);
  EXPECT_EQ(v.link, "https://example.com");
  EXPECT_EQ(v.color, (Color{1, 0, 0}));
  EXPECT_TRUE(v.synthetic_bold);
  EXPECT_FALSE(v.synthetic_italic);
  EXPECT_EQ(v.text_spacing_trim, style::TextSpacingTrim::normal);
  EXPECT_TRUE(v.line_start);
}

TEST(LineRuns, RunsKeepTheirOwnStyleAndLinkAndOnlyTheFirstStartsTheLine) {
  const TextBlock b = block();
  TextLine line{.text = "ab", .x = 20, .y = 30, .width = 40};
  line.runs.push_back(TextRun{.text = "a", .x = 20, .width = 10, .font_id = "mono", .font_size = 9});
  line.runs.push_back(TextRun{.text = "b", .span = 1, .x = 30, .width = 30, .font_id = "serif", .font_size = 12,
                              .synthetic_italic = true, .link = "tel:1"});
  const auto views = b.line_runs(line);
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(views[0].text, "a");
  EXPECT_EQ(views[0].font_id, "mono");
  // A run replaces the block's style instead of adding to it: fallbacks and decorations the run
  // does not list are empty, not those of the block.
  EXPECT_TRUE(views[0].fallback_ids.empty());
  EXPECT_TRUE(views[0].decorations.empty());
  EXPECT_EQ(views[0].link, std::nullopt);  // the block's link is not the run's
  EXPECT_TRUE(views[0].line_start);
  EXPECT_EQ(views[1].x, 30);
  EXPECT_EQ(views[1].link, "tel:1");
  EXPECT_TRUE(views[1].synthetic_italic);
  EXPECT_FALSE(views[1].line_start);
  // The run sets no text_spacing_trim, yet its view reads normal, the value the block carries.
  EXPECT_EQ(views[1].text_spacing_trim, style::TextSpacingTrim::normal);
}

TEST(RoundedRect, WithoutBothRadiiItIsAPlainRectangle) {
  const std::vector<image::PathCmd> plain{MoveTo{1, 2}, LineTo{11, 2}, LineTo{11, 7}, LineTo{1, 7}, Close{}};
  EXPECT_EQ(rounded_rect_cmds(1, 2, 10, 5, 4, 0), plain);
  EXPECT_EQ(rounded_rect_cmds(1, 2, 10, 5, 0, 4), plain);
  // A radius that is not a number counts as no radius, so it cannot spread into the path
  // coordinates.
  EXPECT_EQ(rounded_rect_cmds(1, 2, 10, 5, std::nan(""), 4), plain);
}

TEST(RoundedRect, CornersAreQuarterEllipsesCutToHalfTheSide) {
  const auto cmds = rounded_rect_cmds(0, 0, 100, 10, 8, 20);  // ry is cut to 5
  // One move, a line and a curve for each of the four corners, and a close make ten commands.
  ASSERT_EQ(cmds.size(), 10u);
  EXPECT_EQ(cmds[0], image::PathCmd(MoveTo{8, 0}));
  EXPECT_EQ(cmds[1], image::PathCmd(LineTo{92, 0}));
  const auto& corner = std::get<CurveTo>(cmds[2]);
  EXPECT_DOUBLE_EQ(corner.x, 100);
  EXPECT_DOUBLE_EQ(corner.y, 5);
  // 0.5523 is the usual control point distance for drawing a quarter circle with one cubic curve,
  // here scaled by each radius: 92 + 8 * 0.5523 is about 96.418. The looser tolerance allows for
  // the rounded constant.
  EXPECT_NEAR(corner.x1, 92 + 8 * 0.5523, 1e-3);
  EXPECT_NEAR(corner.y2, 5 - 5 * 0.5523, 1e-3);
  // With the vertical radius cut to 5 on a height of 10, the right side has no length left, but
  // its line is still written, so the command positions do not depend on the radii.
  EXPECT_EQ(cmds[3], image::PathCmd(LineTo{100, 5}));
  EXPECT_EQ(std::get<CurveTo>(cmds[8]).x, 8);
  EXPECT_EQ(std::get<CurveTo>(cmds[8]).y, 0);
  EXPECT_EQ(cmds[9], image::PathCmd(Close{}));
}

TEST(SharedStyle, CopiesShareTheRecordUntilOneIsEdited) {
  const TextBlock a = block();
  TextBlock b = a;
  EXPECT_TRUE(b.style.shares(a.style));
  // Editing a shared holder first gives it a copy of the whole record, which is why font_id is
  // still serif below.
  b.style.edit().font_size = 20;
  EXPECT_FALSE(b.style.shares(a.style));
  EXPECT_EQ(a.style->font_size, 12);  // the original keeps its value
  EXPECT_EQ(b.style->font_id, "serif");
  EXPECT_NE(a, b);
  b.style.edit().font_size = 12;
  EXPECT_EQ(a, b);  // equal by value, whether shared or not
  EXPECT_EQ(TextBlock{}.style->font_size, 0);  // an empty holder reads as the defaults
}

TEST(TextStylePool, EqualStylesAmongTheRecentOnesShareOneRecord) {
  TextStylePool pool;
  const auto serif = pool.intern(TextStyle{.font_id = "serif", .font_size = 10});
  const auto mono = pool.intern(TextStyle{.font_id = "mono", .font_size = 10});
  // Sharing needs the whole style to be equal; a font size of 11 instead of 10 already gets
  // another record.
  EXPECT_TRUE(pool.intern(TextStyle{.font_id = "serif", .font_size = 10}).shares(serif));
  EXPECT_FALSE(pool.intern(TextStyle{.font_id = "serif", .font_size = 11}).shares(serif));
  EXPECT_FALSE(mono.shares(serif));
  // Once enough other styles came by, an equal one gets a record of its own.
  for (int i = 0; i < 16; ++i) pool.intern(TextStyle{.font_size = static_cast<double>(i)});
  // The sixteen styles above differ from each other and from the serif one, which is enough to
  // push it out of the pool's reach. The old handle stays valid and still compares equal by value.
  const auto again = pool.intern(TextStyle{.font_id = "serif", .font_size = 10});
  EXPECT_FALSE(again.shares(serif));
  EXPECT_EQ(*again, *serif);
}

TEST(LayoutItem, KindFollowsTheShape) {
  const std::vector<LayoutItem> items{TextBlock{}, RectShape{}, LineShape{}, ImageShape{}, PathShape{},
                                      ClipShape{.items = {RectShape{}}}};
  std::vector<std::string_view> kinds;
  for (const auto& i : items) kinds.push_back(i.kind_name());
  EXPECT_EQ(kinds, (std::vector<std::string_view>{"text", "rect", "line", "image", "path", "clip"}));
}

}  // namespace
}  // namespace vornask::layout_tree
