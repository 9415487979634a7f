/*
 * Checks that moving a PlacedBox shifts its rectangles and its text metrics together. shifted
 * moves down and shifted_x moves right, or left for a negative distance; both return a moved box
 * and leave the source as it was, so calls can be chained. Text metrics are either lines or
 * columns, and the two kinds keep their vertical and horizontal values in different places.
 */
#include "layout_tree/box_index.hpp"

#include <gtest/gtest.h>

namespace vornask::layout_tree {
namespace {

// Hidden and linked are both set so that a move that drops a flag shows up in the tests.
PlacedBox with_text(TextMetrics metrics) {
  return PlacedBox{.path = "sections.body.items[0]",
                   .id = "a",
                   .border = {10, 20, 100, 50},
                   .content = {14, 24, 92, 42},
                   .text = std::move(metrics),
                   .hidden = true,
                   .linked = true};
}

TEST(PlacedBox, ShiftedMovesRectanglesAndLineMetricsDown) {
  const auto moved = with_text(std::vector<LineMetric>{{14, 80, 35, 28, 26, 38}}).shifted(5);
  // Moving down by 5 changes the last four numbers of a line; the first two, 14 and 80, are
  // horizontal and stay.
  EXPECT_EQ(std::get<0>(*moved.text), (std::vector<LineMetric>{{14, 80, 40, 33, 31, 43}}));
  EXPECT_EQ(moved.border, (BoxRect{10, 25, 100, 50}));
  EXPECT_EQ(moved.content, (BoxRect{14, 29, 92, 42}));
  EXPECT_EQ(moved.path, "sections.body.items[0]");
  EXPECT_TRUE(moved.hidden && moved.linked);
}

TEST(PlacedBox, ShiftedXMovesRectanglesAndLineMetricsRight) {
  const auto moved = with_text(std::vector<LineMetric>{{14, 80, 35, 28, 26, 38}}).shifted_x(-4);
  EXPECT_EQ(moved.border, (BoxRect{6, 20, 100, 50}));
  EXPECT_EQ(moved.content, (BoxRect{10, 24, 92, 42}));
  // Sideways just the first number moves, 14 - 4 = 10; the 80 is an extent and does not shift.
  EXPECT_EQ(std::get<0>(*moved.text), (std::vector<LineMetric>{{10, 80, 35, 28, 26, 38}}));
}

TEST(PlacedBox, ColumnMetricsMoveTheirYDownAndTheirEdgesRight) {
  const auto box = with_text(std::vector<ColumnMetric>{{24, 40, 85, 80, 90}, {24, 30, 71, 66, 76}});
  // For columns the roles swap: the first number moves down, and the last three move sideways. The
  // second number is an extent and stays in both directions.
  EXPECT_EQ(std::get<1>(*box.shifted(3).text),
            (std::vector<ColumnMetric>{{27, 40, 85, 80, 90}, {27, 30, 71, 66, 76}}));
  EXPECT_EQ(std::get<1>(*box.shifted_x(2).text),
            (std::vector<ColumnMetric>{{24, 40, 87, 82, 92}, {24, 30, 73, 68, 78}}));
}

TEST(PlacedBox, WithoutTextOnlyTheRectanglesMove) {
  PlacedBox b{.path = "p", .border = {1, 2, 3, 4}, .content = {1, 2, 3, 4}};
  const auto moved = b.shifted(1).shifted_x(1);
  EXPECT_EQ(moved.border, (BoxRect{2, 3, 3, 4}));
  EXPECT_FALSE(moved.text);
}

}  // namespace
}  // namespace vornask::layout_tree
