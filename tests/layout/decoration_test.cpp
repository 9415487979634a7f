/*
 * Checks how a computed style becomes drawing shapes. decoration_paint validates colors, widths,
 * radius and opacity against a box and gives either nothing or a paint, which emit then turns into
 * shapes at a given y and height. Bad values are replaced by a fallback and reported in the
 * fixture's diagnostics. The shape helpers for double lines and ellipses are tested directly, and
 * a last test follows a decoration into the page JSON.
 */
#include "layout/box/decoration.hpp"

#include <gtest/gtest.h>

#include "layout/box/shapes.hpp"
#include "support.hpp"

namespace vornask::layout {
namespace {

using layout_tree::LineShape;
using layout_tree::RectShape;
using style::BorderStyleKind;
using testing::Fixture;
using testing::texts;

// Side arrays run top, right, bottom, left; the same width and kind on all four sides allow the
// border to be drawn as one stroked rectangle.
ComputedStyle bordered(double w, BorderStyleKind kind = BorderStyleKind::solid) {
  ComputedStyle s;
  s.border_width = {w, w, w, w};
  s.border_style = {kind, kind, kind, kind};
  return s;
}

// Top and height are passed here and not taken from the paint, so one paint can serve fragments of
// different heights.
std::vector<LayoutItem> emitted(const DecorationPaint& p, double y, double h) {
  std::vector<LayoutItem> out;
  p.emit(out, y, h);
  return out;
}

TEST(DecorationPaint, NothingToDrawGivesNone) {
  Fixture f;
  EXPECT_FALSE(f.ctx.decoration_paint(ComputedStyle{}, 0, 100, 50));
  ComputedStyle s;
  s.opacity = 7;  // not checked when nothing is drawn
  EXPECT_FALSE(f.ctx.decoration_paint(s, 0, 100, 50));
  EXPECT_TRUE(f.ctx.diagnostics.items.empty());
}

// A stroke is centered on its path, so the rectangle moves in by half the border width to keep the
// outer edge on the box. With width 2 at x 10, y 20 and size 100 by 30, it becomes x 11, y 21,
// size 98 by 28, and the radius shrinks from 6 to 5.
TEST(DecorationPaint, BackgroundAndAUniformBorderAsOneInsetStroke) {
  Fixture f;
  ComputedStyle s = bordered(2);
  s.background_color = "#ff0000";
  s.border_color = {"#0000ff", "#0000ff", "#0000ff", "#0000ff"};
  s.border_radius = geometry::Length::pt(6);
  s.opacity = 0.5;
  const auto paint = f.ctx.decoration_paint(s, 10, 100, 50);
  ASSERT_TRUE(paint);
  EXPECT_TRUE(f.ctx.diagnostics.items.empty());
  const auto items = emitted(*paint, 20, 30);  // another height than measured: a fragment
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(std::get<RectShape>(items[0].v),
            (RectShape{.x = 10, .y = 20, .w = 100, .h = 30, .fill = Color{1, 0, 0}, .opacity = 0.5f, .radius = {6, 6}}));
  EXPECT_EQ(std::get<RectShape>(items[1].v), (RectShape{.x = 11,
                                                        .y = 21,
                                                        .w = 98,
                                                        .h = 28,
                                                        .stroke = Color{0, 0, 1},
                                                        .stroke_width = 2,
                                                        .opacity = 0.5f,
                                                        .radius = {5, 5}}));
}

// Dash lengths scale with the border width of 3: dashed uses 3 × 3 = 9 on and off, dotted 3 and 3.
// A double border splits the width into three, with rules in the outer and inner thirds. Their
// centers lie 0.5 and 2.5 from the edge, so the inner rectangle is 60 - 2 × 2.5 = 55 wide.
TEST(DecorationPaint, UniformPatterns) {
  Fixture f;
  auto frame = [&](BorderStyleKind kind) { return emitted(*f.ctx.decoration_paint(bordered(3, kind), 0, 60, 30), 0, 30); };
  EXPECT_EQ(std::get<RectShape>(frame(BorderStyleKind::dashed)[0].v).dash, (layout_tree::Dash{9, 9}));
  EXPECT_EQ(std::get<RectShape>(frame(BorderStyleKind::dotted)[0].v).dash, (layout_tree::Dash{3, 3}));
  const auto twice = frame(BorderStyleKind::double_);
  ASSERT_EQ(twice.size(), 2u);
  const auto& outer = std::get<RectShape>(twice[0].v);
  const auto& inner = std::get<RectShape>(twice[1].v);
  EXPECT_DOUBLE_EQ(outer.x, 0.5);
  EXPECT_DOUBLE_EQ(outer.stroke_width, 1);
  EXPECT_DOUBLE_EQ(inner.x, 2.5);
  EXPECT_DOUBLE_EQ(inner.w, 55);
}

// With unequal sides the shapes come in the order top, bottom, left, and the right side of width 0
// adds none. The box spans y 10 to 60, so the top line of width 2 is centered at 11 and the bottom
// one of width 4 at 58, with dashes of 3 × 4 = 12. The double left side adds two lines, which
// makes four shapes.
TEST(DecorationPaint, UnequalSidesAreDrawnOneByOne) {
  Fixture f;
  ComputedStyle s;
  s.border_width = {2, 0, 4, 1};
  s.border_color = {std::nullopt, std::nullopt, "#00ff00", std::nullopt};
  s.border_style = {BorderStyleKind::solid, BorderStyleKind::solid, BorderStyleKind::dashed, BorderStyleKind::double_};
  const auto items = emitted(*f.ctx.decoration_paint(s, 0, 100, 50), 10, 50);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(std::get<LineShape>(items[0].v), (LineShape{.x1 = 0, .y1 = 11, .x2 = 100, .y2 = 11, .width = 2}));
  EXPECT_EQ(std::get<LineShape>(items[1].v), (LineShape{.x1 = 0,
                                                        .y1 = 58,
                                                        .x2 = 100,
                                                        .y2 = 58,
                                                        .width = 4,
                                                        .color = {0, 1, 0},
                                                        .dash = layout_tree::Dash{12, 12}}));
  // The left side runs between the top and bottom ones, as a double rule.
  const auto& left = std::get<LineShape>(items[2].v);
  // The left side is 1 wide and centered at 0.5; each rule is a third wide and sits a third away
  // from that center. It runs from 10 + 2 = 12 to 60 - 4 = 56, so it doesn't overlap the
  // horizontal sides.
  EXPECT_DOUBLE_EQ(left.x1, 0.5 + 1.0 / 3);
  EXPECT_DOUBLE_EQ(left.y1, 12);
  EXPECT_DOUBLE_EQ(left.y2, 56);
  EXPECT_DOUBLE_EQ(left.width, 1.0 / 3);
}

// Three sides share the width 1500 but give one warning. The right side has a valid width and a
// bad color, so nothing is left to draw, and the radius and opacity are not looked at.
TEST(DecorationPaint, BadValuesWarnOnceAndAreLeftOut) {
  Fixture f;
  ComputedStyle s = bordered(1500);
  s.border_width[1] = 1;
  s.border_color = {"#000000", "blue", "#000000", "#000000"};
  s.background_color = "#abc";
  s.border_radius = geometry::Length::pt(-2);
  s.opacity = 1.5;
  EXPECT_FALSE(f.ctx.decoration_paint(s, 0, 10, 10));
  EXPECT_EQ(texts(f.ctx.diagnostics),
            (std::vector<std::string>{
                "invalid_color: `#abc` is not a #rrggbb color; drawing no background",
                "invalid_border_width: borderWidth 1500 is not within 0..=1000pt; drawing no border",
                "invalid_color: `blue` is not a #rrggbb color; drawing no border",
            }));

  // A new fixture starts with no diagnostics. With the right side's color repaired there is
  // something to draw, so the radius and opacity are now checked too and fall back to square
  // corners and full opacity.
  Fixture g;
  s.border_color[1] = "#000000";
  const auto paint = g.ctx.decoration_paint(s, 0, 10, 10);
  ASSERT_TRUE(paint);
  EXPECT_EQ(paint->border_widths, (std::array<double, 4>{0, 1, 0, 0}));
  EXPECT_EQ(paint->radius, (layout_tree::Corners{0, 0}));
  EXPECT_EQ(paint->opacity, 1);
  EXPECT_EQ(texts(g.ctx.diagnostics),
            (std::vector<std::string>{
                "invalid_color: `#abc` is not a #rrggbb color; drawing no background",
                "invalid_border_width: borderWidth 1500 is not within 0..=1000pt; drawing no border",
                "invalid_border_radius: borderRadius -2 did not resolve to a non-negative length; using square corners",
                "invalid_opacity: opacity 1.5 is not within 0..=1; drawing opaque",
            }));
}

// The horizontal radius is a share of the width and the vertical one a share of the height: 10% of
// 200 by 50 gives 20 and 5. A length in em is the same both ways, here 0.5 × 10 = 5.
TEST(DecorationPaint, PercentRadiiFollowTheBoxSides) {
  Fixture f;
  ComputedStyle s;
  s.background_color = "#ffffff";
  s.border_radius = geometry::Length::percent(10);
  EXPECT_EQ(f.ctx.decoration_paint(s, 0, 200, 50)->radius, (layout_tree::Corners{20, 5}));
  s.border_radius = geometry::Length::em(0.5);
  EXPECT_EQ(f.ctx.decoration_paint(s, 0, 200, 50)->radius, (layout_tree::Corners{5, 5}));
}

// Each rule is a third of the line's width and is shifted by a third to either side, so width 3
// gives rules 1 wide at +1 and -1. A line of zero length has no direction; it is split vertically,
// giving y 4 and 6 around 5.
TEST(Shapes, DoubleLinesKeepTheOuterEdges) {
  const auto lines = double_lines(LineShape{.x1 = 0, .y1 = 10, .x2 = 0, .y2 = 40, .width = 3});
  EXPECT_EQ(lines[0].x1, 1);  // a line drawn downwards: its normal points left
  EXPECT_EQ(lines[1].x1, -1);
  EXPECT_EQ(lines[0].width, 1);
  EXPECT_EQ(lines[1].y2, 40);
  const auto point = double_lines(LineShape{.x1 = 5, .y1 = 5, .x2 = 5, .y2 = 5, .width = 3});
  EXPECT_EQ(point[0].y1, 4);
  EXPECT_EQ(point[1].y1, 6);
}

// The box has its center at (60, 40) and radii 50 and 20. The path starts at the right midpoint,
// then passes bottom, left and top before returning to its start; with the move and the close that
// makes six commands.
TEST(Shapes, EllipseRunsThroughTheSideMidpoints) {
  const auto cmds = ellipse_cmds({10, 20, 100, 40});
  ASSERT_EQ(cmds.size(), 6u);
  EXPECT_EQ(cmds[0], image::PathCmd(image::MoveTo{110, 40}));
  const double ends[4][2] = {{60, 60}, {10, 40}, {60, 20}, {110, 40}};
  for (int i = 0; i < 4; ++i) {
    const auto& c = std::get<image::CurveTo>(cmds[static_cast<std::size_t>(i) + 1]);
    EXPECT_DOUBLE_EQ(c.x, ends[i][0]);
    EXPECT_DOUBLE_EQ(c.y, ends[i][1]);
  }
  EXPECT_NEAR(std::get<image::CurveTo>(cmds[1]).y1, 40 + 20 * 0.5523, 1e-3);
  EXPECT_EQ(cmds[5], image::PathCmd(image::Close{}));
}

// Two copies of an atom of height 8 are stacked, so a y of 8.0 can come only from the second one.
// The raw strings are matched as text, so their line breaks and indentation must agree with the
// JSON writer's output.
TEST(PageJson, ShowsADecorationPlacedOnAPage) {
  Fixture f;
  ComputedStyle s;
  s.background_color = "#000000";
  Atom atom{.height = 8};
  f.ctx.decoration_paint(s, 5, 10, 8)->emit(atom.items, 0, 8);
  atom.boxes.push_back(PlacedBox{.path = "sections.body.items[0]", .border = {5, 0, 10, 8}, .content = {5, 0, 10, 8}});
  const Atom atoms[] = {atom, atom};
  const auto json = testing::page_json(atoms);
  // The second atom starts where the first ends.
  EXPECT_NE(json.find(R"("kind": "rect",
            "x": 5.0,
            "y": 8.0,)"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find(R"("border": {
            "x": 5.0,
            "y": 8.0,)"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find(R"("page_width": 595.28,
    "page_height": 841.89,)"),
            std::string::npos);
}

}  // namespace
}  // namespace vornask::layout
