/*
 * Tests the helpers that position finished atoms and describe their boxes. Translation shifts
 * every coordinate of the drawn items, and the margin helpers must move an atom's items and placed
 * boxes by the same distance, so that what is reported matches what is drawn. The last test
 * derives border and content rectangles from resolved boxes, line end points and plain rectangles.
 */
#include "layout/engine/place.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support.hpp"

namespace vornask::layout {
namespace {

using namespace layout_tree;
using image::Close;
using image::CurveTo;
using image::LineTo;
using image::MoveTo;

// Every coordinate has a different value, so a shift applied to the wrong field shows up. The run
// has its own x because horizontal and vertical text treat it differently.
TextBlock text_block(bool vertical) {
  TextBlock t{.style = TextStyle{.font_id = "f"}};
  if (vertical) t.style.edit().vertical = style::TextOrientation::mixed;
  t.lines.push_back(TextLine{.text = "ab", .x = 1, .y = 2, .width = 3, .runs = {TextRun{.text = "a", .x = 4}}});
  t.lines.push_back(TextLine{.text = "c", .x = 5, .y = 6, .width = 7});
  return t;
}

// The translation test picks items by index, so the order here must stay as it is.
std::vector<LayoutItem> every_kind() {
  return {
      text_block(false),
      text_block(true),
      RectShape{.x = 1, .y = 2, .w = 3, .h = 4},
      LineShape{.x1 = 1, .y1 = 2, .x2 = 3, .y2 = 4},
      ImageShape{.asset_id = "a", .x = 1, .y = 2, .w = 3, .h = 4},
      PathShape{.cmds = {MoveTo{1, 2}, LineTo{3, 4}, CurveTo{5, 6, 7, 8, 9, 10}, Close{}}},
      ClipShape{.x = 1, .y = 2, .w = 3, .h = 4, .items = {RectShape{.x = 1, .y = 2}, ClipShape{.x = 1, .y = 2}}},
  };
}

TEST(Translate, EveryCoordinateMovesDownOrRight) {
  const auto down = translate(every_kind(), 10);
  const auto right = translate_x(every_kind(), 100);

  auto expected_text = [](bool vertical, double dx, double dy) {
    TextBlock t = text_block(vertical);
    for (auto& l : t.lines) {
      l.x += dx;
      l.y += dy;
    }
    // In horizontal text the run's x must move with its line, from 4 to 104 for a shift of 100. In
    // vertical text it stays at 4 under both kinds of shift.
    if (!vertical) t.lines[0].runs[0].x += dx;  // a vertical run's x runs down its column
    return t;
  };
  EXPECT_EQ(std::get<TextBlock>(down[0].v), expected_text(false, 0, 10));
  EXPECT_EQ(std::get<TextBlock>(right[0].v), expected_text(false, 100, 0));
  EXPECT_EQ(std::get<TextBlock>(down[1].v), expected_text(true, 0, 10));
  EXPECT_EQ(std::get<TextBlock>(right[1].v), expected_text(true, 100, 0));
  EXPECT_EQ(std::get<RectShape>(down[2].v), (RectShape{.x = 1, .y = 12, .w = 3, .h = 4}));
  EXPECT_EQ(std::get<LineShape>(right[3].v), (LineShape{.x1 = 101, .y1 = 2, .x2 = 103, .y2 = 4}));
  EXPECT_EQ(std::get<ImageShape>(down[4].v), (ImageShape{.asset_id = "a", .x = 1, .y = 12, .w = 3, .h = 4}));
  // A curve has three points and the y of each must move, giving 16, 18 and 20. Close has no
  // coordinates.
  EXPECT_EQ(std::get<PathShape>(down[5].v).cmds,
            (std::vector<image::PathCmd>{MoveTo{1, 12}, LineTo{3, 14}, CurveTo{5, 16, 7, 18, 9, 20}, Close{}}));
  // The contents of a clip move along with its rectangle, down through nested clips.
  EXPECT_EQ(std::get<ClipShape>(right[6].v),
            (ClipShape{.x = 101, .y = 2, .w = 3, .h = 4,
                       .items = {RectShape{.x = 101, .y = 2}, ClipShape{.x = 101, .y = 2}}}));
}

// The item and the placed box share one rectangle, 50 x 20 at x = 10, so the margin tests can
// expect the same shift from both.
Atom atom_with(std::optional<ResolvedBox> geometry) {
  return Atom{.geometry = geometry,
              .items = {RectShape{.x = 10, .y = 0, .w = 50, .h = 20}},
              .boxes = {PlacedBox{.path = "p", .border = {10, 0, 50, 20}, .content = {10, 0, 50, 20}}},
              .height = 20};
}

// The top margin moves the content and both margins change the height: 20 + 5 + 3 = 28. A top of
// -30 would give -10, so the height stops at 0 while the content still moves up by 30. A NaN
// margin also gives a height of 0.
TEST(WithVerticalMargin, MovesDownAndGrowsByBothMargins) {
  const struct {
    double top, bottom, dy, height;
  } cases[] = {
      {0, 0, 0, 20},
      {5, 3, 5, 28},
      {0, 4, 0, 24},
      {-30, 0, -30, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0, 0, 0},
  };
  for (const auto& c : cases) {
    const auto a = with_vertical_margin(atom_with(std::nullopt), c.top, c.bottom);
    EXPECT_EQ(a.height, c.height) << c.top;
    // Positions are not compared for a NaN margin, since NaN is unequal to everything.
    if (!std::isnan(c.top)) {
      EXPECT_EQ(std::get<RectShape>(a.items[0].v).y, c.dy) << c.top;
      EXPECT_EQ(a.boxes[0].border.y, c.dy) << c.top;
    }
  }
}

// An auto left margin takes all the spare width, two auto margins halve it, and an auto right
// margin alone moves nothing. The fixed right margin of 10 is still subtracted when both are auto,
// giving 140 / 2 = 70.
TEST(HAutoMargin, CentresOrPushesRightOnlyExplicitWidths) {
  const Region region{.x = 10, .width = 200};
  ResolvedBox box{.w = 50, .x = 10};
  box.margin.right = 10;
  const struct {
    bool auto_left, auto_right, has_w;
    double dx;
  } cases[] = {
      {true, false, true, 140},  // 200 - (0 + 50 + 10)
      {true, true, true, 70},
      {false, true, true, 0},
      {true, false, false, 0},
  };
  for (const auto& c : cases) {
    ResolvedBox g = box;
    g.auto_left = c.auto_left;
    g.auto_right = c.auto_right;
    // Without an explicit width the atom must stay where it is, even with an auto left margin.
    if (!c.has_w) g.w.reset();
    const auto a = h_auto_margin(atom_with(g), region);
    EXPECT_EQ(std::get<RectShape>(a.items[0].v).x, 10 + c.dx) << c.dx;
    EXPECT_EQ(a.boxes[0].border.x, 10 + c.dx) << c.dx;
    // The stored geometry has to follow the shift as well, or it would disagree with the drawn
    // items.
    EXPECT_EQ(a.geometry->x, 10 + c.dx) << c.dx;
  }
  // An atom without geometry passes through unmoved.
  EXPECT_EQ(h_auto_margin(atom_with(std::nullopt), region).boxes[0].border.x, 10);
}

TEST(PlacedBoxes, FromABoxALineAndARectangle) {
  ResolvedBox box{.x = 30};
  // The insets run top, right, bottom, left. The content starts at 30 + 1 = 31 and 4, and measures
  // 100 - 3 - 1 = 96 by 50 - 4 - 2 = 44.
  box.insets = {4, 3, 2, 1};
  EXPECT_EQ(placed_box("a.b", "id", box, 100, 50),
            (PlacedBox{.path = "a.b", .id = "id", .border = {30, 0, 100, 50}, .content = {31, 4, 96, 44}}));
  // Insets larger than the box bring the content size to 0 instead of below it, while its origin
  // is still offset.
  EXPECT_EQ(placed_box("a", std::nullopt, box, 2, 3).content, (BoxRect{31, 4, 0, 0}));
  // The end points (50, 10) and (20, 30) are given right to left, and the box is normalised to
  // start at the smaller x with a positive width.
  EXPECT_EQ(line_placed_box("l", std::nullopt, 50, 10, 20, 30),
            (PlacedBox{.path = "l", .border = {20, 10, 30, 20}, .content = {20, 10, 30, 20}}));
  EXPECT_EQ(placed_box_rect("r", "x", 1, 2, 3, 4),
            (PlacedBox{.path = "r", .id = "x", .border = {1, 2, 3, 4}, .content = {1, 2, 3, 4}}));
}

}  // namespace
}  // namespace vornask::layout
