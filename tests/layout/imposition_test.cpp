/*
 * Pins the arithmetic for laying repeated cells out on a sheet. Written grid counts are first
 * clamped, the cell size follows from the flow area and gaps, and the number of rows that fit on
 * the start page then decides where each slot index falls. Cut marks are derived separately: the
 * geometry gives the room on each side of the grid, and from that come the ticks, or a note that
 * the side was clipped.
 */
#include "layout/repeat/imposition.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vornask::layout::repeat {
namespace {

using layout_tree::LineShape;
using model::GridDirection;

// Columns are settled first, within 1 to 64, and rows get what is left of the 64 cells: 3 columns
// allow 64 / 3 = 21 rows, while 100 columns become 64 and leave 1. A missing count is written as
// 1, but a written 0 stays 0 in the written pair, so raising it to 1 shows up as a change. The
// largest 64-bit counts must clamp without their product overflowing.
TEST(ImpositionGrid, ClampsToSixtyFourCellsAPage) {
  constexpr auto none = std::nullopt;
  const struct {
    std::optional<std::uint64_t> columns, rows;
    GridCounts written, clamped;
  } cases[] = {
      {none, none, {1, 1}, {1, 1}},
      {2, 2, {2, 2}, {2, 2}},
      {3, 21, {3, 21}, {3, 21}},
      {3, 30, {3, 30}, {3, 21}},
      {0, none, {0, 1}, {1, 1}},
      {4, 0, {4, 0}, {4, 1}},
      {100, 2, {100, 2}, {64, 1}},
      {none, 65, {1, 65}, {1, 64}},
      {std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<std::uint64_t>::max(),
       {std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<std::uint64_t>::max()},
       {64, 1}},
  };
  for (const auto& c : cases) {
    const GridClamp g = clamp_grid(c.columns, c.rows);
    EXPECT_EQ(g.written, c.written);
    EXPECT_EQ(g.clamped, c.clamped);
    EXPECT_EQ(g.changed(), c.written != c.clamped);
    EXPECT_LE(g.clamped.capacity(), max_cells);
  }
}

// Gaps lie only between cells, so n cells give up n - 1 of them: (500 - 10) / 2 = 245 wide and
// (800 - 3 * 20) / 4 = 185 high. With 3 cells and 60 pt gaps, 100 - 120 is negative and the size
// stops at 0.
TEST(ImpositionGrid, CellsShareTheFlowLessTheGaps) {
  EXPECT_EQ(cell_sizes(500, 800, {2, 4}, 10, 20), (Cells{245, 185, 10, 20}));
  EXPECT_EQ(cell_sizes(500, 800, {1, 1}, 10, 20), (Cells{500, 800, 10, 20}));
  EXPECT_EQ(cell_sizes(100, 100, {3, 3}, 60, 60), (Cells{0, 0, 60, 60}));  // gaps leave nothing
}

// A count of n rows needs n cells and n - 1 gaps, so 2 rows of 100 with a gap of 10 need exactly
// 210 and 209 holds just one. Zero or negative space gives 0, but a zero cell height must not lead
// to a division by zero.
TEST(ImpositionGrid, RowsThatFitOnTheFirstPage) {
  const struct {
    double space, cell, gap;
    std::uint64_t rows, fit;
  } cases[] = {
      {300, 100, 0, 3, 3},
      {250, 100, 0, 3, 2},
      {99, 100, 0, 3, 0},
      {210, 100, 10, 3, 2},   // two rows and the gap between them
      {209, 100, 10, 3, 1},
      {1000, 100, 0, 3, 3},   // capped at the grid's rows
      {0, 100, 0, 3, 0},
      {-5, 100, 0, 3, 0},
      {0, 0, 0, 3, 3},        // rows of no height all fit
  };
  for (const auto& c : cases) {
    EXPECT_EQ(first_page_rows(c.space, c.cell, c.gap, c.rows), c.fit) << c.space << " " << c.gap;
  }
}

// The expected place reads page, column, row. The start page holds columns times first_rows slots
// and later pages a full grid. Index 13 in a 3 x 3 grid with one first row: 13 - 3 = 10 slots past
// the start page, 10 - 9 = 1 past the next, so page 2, column 1, row 0.
TEST(ImpositionGrid, SlotsFillAcrossOrDownAndRunOntoLaterPages) {
  const struct {
    std::size_t index;
    GridCounts grid;
    std::uint64_t first_rows;
    GridDirection direction;
    SlotPlace expected;
  } cases[] = {
      {0, {2, 2}, 2, GridDirection::row, {0, 0, 0}},
      {1, {2, 2}, 2, GridDirection::row, {0, 1, 0}},
      {2, {2, 2}, 2, GridDirection::row, {0, 0, 1}},
      {4, {2, 2}, 2, GridDirection::row, {1, 0, 0}},
      {1, {2, 2}, 2, GridDirection::column, {0, 0, 1}},
      {2, {2, 2}, 2, GridDirection::column, {0, 1, 0}},
      // One row left on the start page: down-first fills that row across.
      {1, {3, 3}, 1, GridDirection::column, {0, 1, 0}},
      {3, {3, 3}, 1, GridDirection::column, {1, 0, 0}},
      {4, {3, 3}, 1, GridDirection::column, {1, 0, 1}},
      {3, {3, 3}, 1, GridDirection::row, {1, 0, 0}},
      {13, {3, 3}, 1, GridDirection::row, {2, 1, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(slot_of(c.index, c.grid, c.first_rows, c.direction), c.expected) << c.index;
  }
}

// Arguments are start, cell size, gap and count, and n cells give n + 1 positions. From 40 with
// cells of 100 and a gap of 10, the inner mark is 40 + 100 + 5 = 145 and the end is 40 + 200 + 10
// = 250.
TEST(CutMarks, PositionsAreTheEdgesAndTheMiddleOfEachGap) {
  EXPECT_EQ(MarkGeometry::positions(40, 100, 10, 2), (std::vector<double>{40, 145, 250}));
  EXPECT_EQ(MarkGeometry::positions(0, 50, 0, 3), (std::vector<double>{0, 50, 100, 150}));
  EXPECT_EQ(MarkGeometry::positions(5, 50, 0, 1), (std::vector<double>{5, 55}));
}

TEST(CutMarks, TicksOnEverySideWithRoomInOrder) {
  // A 2 x 2 grid of 100 x 50 cells at (20, 0), 10 pt gaps, margins all round.
  const Cells cells{100, 50, 10, 10};
  // The grid's right edge is 20 + 100 + 10 + 100 = 230 and its bottom edge 110. The third argument
  // is the room above the grid's coordinate origin, which is why the top ticks end at a negative y
  // of -4.
  const MarkGeometry g = mark_geometry(300, 200, 4, 20, 0, cells, 2, 2);
  EXPECT_EQ(g.room_top, 4);
  EXPECT_EQ(g.room_right, 300 - 230);
  EXPECT_EQ(g.room_bottom, 200 - 4 - 110);
  EXPECT_EQ(g.room_left, 20);

  const CutMarks marks = cut_marks(g);
  EXPECT_FALSE(marks.clipped.any());
  const auto tick = [](double x1, double y1, double x2, double y2) {
    return LineShape{.x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2, .width = 0.25, .color = {0, 0, 0}, .opacity = 1};
  };
  // The comparison is ordered: top, bottom, left, right, with three ticks a side. Each starts on
  // the grid's edge and runs outwards for the smaller of 6 pt and the room there.
  const std::vector<LineShape> expected{
      tick(20, 0, 20, -4),     tick(125, 0, 125, -4),     tick(230, 0, 230, -4),      // top: the 4 pt room
      tick(20, 110, 20, 116),  tick(125, 110, 125, 116),  tick(230, 110, 230, 116),   // bottom: at most 6
      tick(20, 0, 14, 0),      tick(20, 55, 14, 55),      tick(20, 110, 14, 110),     // left
      tick(230, 0, 236, 0),    tick(230, 55, 236, 55),    tick(230, 110, 236, 110),   // right
  };
  EXPECT_EQ(marks.ticks, expected);
}

TEST(CutMarks, SidesWithoutRoomAreClippedAndListedInSheetOrder) {
  const Cells cells{100, 50, 0, 0};
  // Left edge at 0 and the grid filling the sheet's width: left and right.
  CutMarks marks = cut_marks(mark_geometry(200, 300, 10, 0, 0, cells, 2, 2));
  // Clipped sides are named clockwise from the top, which differs from the order in which ticks
  // are drawn.
  EXPECT_EQ(marks.clipped.sides(), "right, left");
  EXPECT_EQ(marks.ticks.size(), 6u);  // top and bottom only

  // No margins at all.
  marks = cut_marks(mark_geometry(200, 100, 0, 0, 0, cells, 2, 2));
  EXPECT_EQ(marks.clipped.sides(), "top, right, bottom, left");
  EXPECT_TRUE(marks.ticks.empty());

  EXPECT_EQ((Clipped{.top = true, .bottom = true}).sides(), "top, bottom");
  EXPECT_EQ(Clipped{}.sides(), "");
}

TEST(CutMarks, GridsWithoutCellsDrawNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const MarkGeometry base = mark_geometry(300, 300, 20, 20, 0, Cells{100, 50, 0, 0}, 2, 2);
  MarkGeometry g = base;
  g.cell_width = 0;
  EXPECT_TRUE(cut_marks(g).ticks.empty());
  // An empty grid is not reported as clipped, even though it has no ticks either.
  EXPECT_FALSE(cut_marks(g).clipped.any());
  g = base;
  g.cell_height = nan;
  EXPECT_TRUE(cut_marks(g).ticks.empty());
  g = base;
  g.rows = 0;
  EXPECT_TRUE(cut_marks(g).ticks.empty());
  // The unchanged base yields 4 sides of 3 ticks, which proves that the single altered field is
  // what emptied the results above.
  EXPECT_EQ(cut_marks(base).ticks.size(), 12u);
}

}  // namespace
}  // namespace vornask::layout::repeat
