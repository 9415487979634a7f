#include <gtest/gtest.h>

#include "support.hpp"

namespace vornask::layout {
namespace {

using testing::Fixture;

// A cell written as a container, and laid into a 50 pt wide slot at x 10.
struct CellCase {
  std::string cell;
  std::optional<double> slot_height;
};

struct Laid {
  double height = 0;      // what the cell takes
  BoxRect border{};       // its own entry
  double child_y = 0;     // its first child's entry
  bool clipped = false;
};

Laid lay_cell(const CellCase& c) {
  Fixture f({.template_yaml = "sections:\n  body:\n    type: flow\n    items:\n      - " + c.cell + "\n"});
  const auto& cell = f.template_.sections.body.items().front().get<model::ContainerItem>();
  f.ctx.scope = Scope{.label_a = "outer"};
  const CellFill fill = f.ctx.layout_cell_slot(cell, Slot{.height = c.slot_height, .x = 10, .width = 50},
                                               Scope{.label_a = "rows", .label_b = "rows", .index = 3});
  EXPECT_EQ(f.ctx.scope->label_a, "outer");  // the caller's scope is back
  EXPECT_TRUE(f.ctx.path.empty());
  EXPECT_EQ(fill.boxes.at(0).path, "cell");
  return {.height = fill.height,
          .border = fill.boxes.at(0).border,
          .child_y = fill.boxes.size() > 1 ? fill.boxes[1].border.y : -1,
          .clipped = !fill.items.empty() && std::holds_alternative<layout_tree::ClipShape>(fill.items.back().v)};
}

TEST(CellSlot, FillsTheSlotOrTakesItsContentsHeight) {
  const std::string child = "items: [{type: rect, box: {w: 10, h: 20}}]";
  const struct {
    CellCase in;
    Laid expected;
  } cases[] = {
      // The slot's height less the start (y and top margin) and the bottom margin.
      {{"{type: container, box: {y: 5, margin: {top: 3, bottom: 2}, padding: 4}, " + child + "}", 100},
       {100, {10, 8, 50, 90}, 12, false}},
      {{"{type: container, box: {h: 30, w: 40}, " + child + "}", 100}, {30, {10, 0, 40, 30}, 0, false}},
      // No slot height: the content and the insets, clamped by the maximum
      // and then the minimum.
      {{"{type: container, box: {padding: 4}, " + child + "}", std::nullopt}, {28, {10, 0, 50, 28}, 4, false}},
      {{"{type: container, box: {padding: 4, maxHeight: 25}, " + child + "}", std::nullopt},
       {25, {10, 0, 50, 25}, 4, false}},
      {{"{type: container, box: {padding: 4, maxHeight: 25, minHeight: 40}, " + child + "}", std::nullopt},
       {40, {10, 0, 50, 40}, 4, false}},
      // Hidden overflow clips the children to the cell.
      {{"{type: container, style: {overflow: hidden}, " + child + "}", 60}, {60, {10, 0, 50, 60}, 0, true}},
  };
  for (const auto& c : cases) {
    const Laid got = lay_cell(c.in);
    EXPECT_EQ(got.height, c.expected.height) << c.in.cell;
    EXPECT_EQ(got.border, c.expected.border) << c.in.cell;
    EXPECT_EQ(got.child_y, c.expected.child_y) << c.in.cell;
    EXPECT_EQ(got.clipped, c.expected.clipped) << c.in.cell;
  }
}

}  // namespace
}  // namespace vornask::layout
