/*
 * Checks how a table's border keys become grid and frame values, and how those values become drawn
 * shapes. The key tests parse a small YAML template in a Fixture and compare the resulting
 * GridBorder together with the diagnostics raised on the way. The drawing tests build a GridBorder
 * or OuterFrame by hand and compare the shapes appended to a list, so a failure in reading keys
 * does not disturb them. The style lookup under both, named styles first and the inline style over
 * them, is tested on its own.
 */
#include "layout/table/border.hpp"

#include <gtest/gtest.h>

#include "layout/table/style.hpp"
#include "model/item.hpp"
#include "support.hpp"

namespace vornask::layout {
namespace {

using layout_tree::LineShape;
using layout_tree::RectShape;
using testing::Fixture;
using testing::texts;

constexpr Color black{0, 0, 0}, red{1, 0, 0}, blue{0, 0, 1};
constexpr auto solid = style::BorderStyleKind::solid;

// A template whose body holds one table with the given extra keys, and the
// named styles given.
std::string table_template(std::string_view table_keys, std::string_view styles = "") {
  // The extra keys are spliced into a one-line flow mapping, so they must be flow YAML without a
  // leading comma. The styles go under a top-level block key, so each of their lines needs its own
  // two-space indent and line end.
  std::string yaml = "sections:\n  body:\n    type: flow\n    items:\n";
  yaml += "      - {type: table, data: {key: rows}, columns: [{label: A}, {label: B}]";
  if (!table_keys.empty()) yaml += ", " + std::string(table_keys);
  yaml += "}\n";
  if (!styles.empty()) yaml += "styles:\n" + std::string(styles);
  return yaml;
}

// The reference points into the fixture's parsed template, so the fixture must outlive it.
const model::TableItem& first_table(const Fixture& f) {
  return f.template_.sections.body.items().front().get<model::TableItem>();
}

TEST(AuthoredStyle, FirstSixteenNamesInOrderThenInlineWithoutInheritance) {
  std::map<std::string, style::Style> styles;
  // Each line height equals the number in its name, so the value read back tells which name
  // supplied it.
  for (int i = 1; i <= 17; ++i) styles["s" + std::to_string(i)].line_height = i;
  styles["top"].vertical_align = style::VerticalAlign::top;
  styles["bottom"].vertical_align = style::VerticalAlign::bottom;
  styles["s17"].vertical_align = style::VerticalAlign::bottom;

  std::vector<std::string> seventeen;
  for (int i = 1; i <= 17; ++i) seventeen.push_back("s" + std::to_string(i));
  style::Style none, inline_middle;
  inline_middle.vertical_align = style::VerticalAlign::middle;
  const auto valign = &style::Style::vertical_align;
  const auto line_height = [](const style::Style& s) { return s.line_height; };

  // The own member is a reference, so the styles declared above must live as long as the cases.
  const struct {
    std::vector<std::string> names;
    const style::Style& own;
    std::optional<style::VerticalAlign> expected;
  } cases[] = {
      {{}, none, std::nullopt},
      {{"top"}, none, style::VerticalAlign::top},
      {{"top", "bottom"}, none, style::VerticalAlign::bottom},  // a later name overrides
      {{"bottom", "unknown", "s1"}, none, style::VerticalAlign::bottom},  // unknown skipped, unset kept
      {{"top"}, inline_middle, style::VerticalAlign::middle},  // inline wins
      {seventeen, none, std::nullopt},  // the 17th name is never read
  };
  for (const auto& c : cases) {
    EXPECT_EQ(table_style::authored(styles, c.names, c.own, valign), c.expected) << c.names.size();
  }
  // With 16 names read, s16 is the last to override and gives 16; a result of 17 would mean the
  // seventeenth was read too.
  EXPECT_EQ(table_style::authored(styles, seventeen, none, line_height), 16.0);
}

TEST(GridBorder, FromTheTablesOwnBorderKeys) {
  // Four-value arrays run top, right, bottom, left: top 1 and left 2 give widths {1, 0, 0, 2}. In
  // a frame, a side without a width gets 0, and one without a colour or style gets black and
  // solid. A width over 1000 becomes 0, alone or on one side, and leaves the other sides as they
  // are.
  const struct {
    const char* keys;
    const char* styles;
    GridBorder expected;
    std::vector<std::string> diagnostics;
  } cases[] = {
      {"", "", {}, {}},
      {"style: {borderWidth: 2, borderColor: '#ff0000', borderStyle: dashed}", "",
       {.inner_width = 2, .inner_color = red}, {}},
      {"styleNames: [grid]", "  grid: {borderWidth: 1, borderColor: '#0000ff'}\n",
       {.inner_width = 1, .inner_color = blue}, {}},
      {"styleNames: [grid], style: {borderWidth: 3}", "  grid: {borderWidth: 1}\n", {.inner_width = 3}, {}},
      // Per side: the grid keeps its default, the frame takes the sides.
      {"style: {borderWidth: {top: 1, bottom: 1}}", "",
       {.frame = OuterFrame{.widths = {1, 0, 1, 0}, .colors = {black, black, black, black}}}, {}},
      {"style: {borderWidth: {top: 1, left: 2}, borderColor: {top: '#ff0000', left: '#0000ff'},"
       " borderStyle: {left: dotted}}",
       "",
       {.frame = OuterFrame{.widths = {1, 0, 0, 2},
                            .colors = {red, black, black, blue},
                            .styles = {solid, solid, solid, style::BorderStyleKind::dotted}}},
       {}},
      // Unequal side colours leave the grid black.
      {"style: {borderColor: {top: '#ff0000', right: '#ff0000', bottom: '#ff0000'}}", "", {}, {}},
      {"style: {borderWidth: 1500}", "", {.inner_width = 0},
       {"invalid_border_width: borderWidth 1500 is not within 0..=1000pt; drawing no border"}},
      {"style: {borderWidth: {top: 1001, bottom: 1}}", "",
       {.frame = OuterFrame{.widths = {0, 0, 1, 0}, .colors = {black, black, black, black}}},
       {"invalid_border_width: borderWidth 1001 is not within 0..=1000pt; drawing no border"}},
      {"style: {borderRadius: 4}", "", {},
       {"border_radius_ignored: borderRadius has no effect on a table; drawing square corners"}},
      {"style: {borderColor: red}", "", {}, {"invalid_color: `red` is not a #rrggbb color; using black"}},
  };
  for (const auto& c : cases) {
    // No item is entered on the context before the call, so the expected texts end without a path.
    Fixture f({.template_yaml = table_template(c.keys, c.styles)});
    EXPECT_EQ(f.ctx.grid_border(first_table(f)), c.expected) << c.keys;
    EXPECT_EQ(texts(f.ctx.diagnostics), c.diagnostics) << c.keys;
  }
}

TEST(GridBorder, RowGridIsOneStrokedRectAndALineBetweenNeighbours) {
  // From x 10 the widths 40, 60 and 100 put inner boundaries at 50 and 110. The outer edge at 210
  // belongs to the rectangle, so no line is drawn there.
  const GridBorder grid{.inner_width = 0.5, .inner_color = red};
  const double widths[] = {40, 60, 100};
  std::vector<LayoutItem> out;
  push_row_grid(out, grid, 10, widths, 24);
  const std::vector<LayoutItem> expected{
      RectShape{.x = 10, .y = 0, .w = 200, .h = 24, .stroke = red, .stroke_width = 0.5},
      LineShape{.x1 = 50, .y1 = 0, .x2 = 50, .y2 = 24, .width = 0.5, .color = red},
      LineShape{.x1 = 110, .y1 = 0, .x2 = 110, .y2 = 24, .width = 0.5, .color = red},
  };
  EXPECT_EQ(out, expected);

  out.clear();
  push_row_grid(out, GridBorder{.inner_width = 0}, 10, widths, 24);
  EXPECT_TRUE(out.empty());
}

TEST(GridBorder, FrameDrawsOnlySidesWithAWidth) {
  const OuterFrame frame{.widths = {1, 0, 2, 0}, .colors = {red, black, blue, black}};
  std::vector<LayoutItem> out;
  // Each stroke lies wholly inside the box, so its centre is half a width in from the edge: the
  // top at 20 + 1/2 = 20.5, the bottom at 20 + 50 - 2/2 = 69.
  push_frame(out, frame, BoxRect{10, 20, 100, 50});
  const std::vector<LayoutItem> expected{
      LineShape{.x1 = 10, .y1 = 20.5, .x2 = 110, .y2 = 20.5, .width = 1, .color = red},
      LineShape{.x1 = 10, .y1 = 69, .x2 = 110, .y2 = 69, .width = 2, .color = blue},
  };
  EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace vornask::layout
