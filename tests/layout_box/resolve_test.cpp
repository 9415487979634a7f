/*
 * Checks how written lengths become points and how a whole box is resolved from them. resolve_x
 * and resolve_y take a length and a Region, which supplies the bases for %, em and rem, and return
 * a value or nothing; a dropped value leaves a diagnostic in the collector passed in.
 * ResolvedBox::resolve does the same for the sizes, bounds, margins and padding of a box, and
 * w_or_fill then picks the final width. The tests share two regions that differ in whether a
 * height is given.
 */
#include "layout_box/resolve.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout_box/resolved_box.hpp"

namespace vornask::layout_box {
namespace {

using geometry::Length;
using geometry::PhysicalUnit;

// "code: message" of every diagnostic, in order.
std::vector<std::string> texts(const diagnostics::Diagnostics& d) {
  std::vector<std::string> out;
  for (const auto& item : d.items) out.push_back(std::string(item.code.as_str()) + ": " + item.message);
  return out;
}

// Width, height and the two font sizes all differ, so a length resolved against the wrong base
// gives a wrong number. With auto_height, a % on the y axis has nothing to resolve against.
const Region region{.height = 400, .x = 30, .width = 200, .font_size = 12, .root_font_size = 8};
const Region auto_height{.x = 30, .width = 200, .font_size = 12, .root_font_size = 8};

enum class Axis { x, y };

TEST(Resolve, EachUnitAndTheCaps) {
  const std::string out_of_range = "length_out_of_range: resolved length ";
  // The limit itself is allowed and one point more is dropped, in both directions. It applies to
  // the resolved value, not the written one: -100000em at font size 12 is -1200000pt and goes. An
  // absent length gives no value and no diagnostic, unlike a dropped one.
  const struct {
    Axis axis;
    std::optional<Length> length;
    const Region* region;
    std::optional<double> points;
    std::vector<std::string> diagnostics;
  } cases[] = {
      {Axis::x, Length::pt(12.5), &region, 12.5, {}},
      {Axis::x, Length::physical(10, PhysicalUnit::Mm), &region, 10 * geometry::points_per_mm, {}},
      {Axis::x, Length::physical(2, PhysicalUnit::Cm), &region, 2 * geometry::points_per_cm, {}},
      {Axis::x, Length::physical(1, PhysicalUnit::In), &region, 72, {}},
      {Axis::x, Length::percent(25), &region, 50, {}},
      {Axis::y, Length::percent(25), &region, 100, {}},
      {Axis::x, Length::em(2), &region, 24, {}},
      {Axis::y, Length::rem(2), &region, 16, {}},
      {Axis::x, std::nullopt, &region, std::nullopt, {}},
      {Axis::x, Length::pt(1'000'000), &region, 1'000'000, {}},
      {Axis::y, Length::pt(-1'000'000), &region, -1'000'000, {}},
      {Axis::x, Length::pt(1'000'001), &region, std::nullopt, {out_of_range + "1000001pt exceeds ±1000000pt; value dropped"}},
      {Axis::y, Length::em(-100'000), &region, std::nullopt, {out_of_range + "-1200000pt exceeds ±1000000pt; value dropped"}},
      {Axis::x, Length::percent(50), &auto_height, 100, {}},
      {Axis::y, Length::percent(50), &auto_height, std::nullopt,
       {"percent_of_auto: `%` cannot resolve against an auto-height container; value dropped"}},
      {Axis::y, Length::pt(5), &auto_height, 5, {}},
  };
  for (const auto& c : cases) {
    diagnostics::Diagnostics d;
    const auto got = c.axis == Axis::x ? resolve_x(c.length, *c.region, d) : resolve_y(c.length, *c.region, d);
    // Cases that expect no value print -1 as their label.
    EXPECT_EQ(got, c.points) << c.points.value_or(-1);
    EXPECT_EQ(texts(d), c.diagnostics) << c.points.value_or(-1);
  }
}

TEST(Resolve, PercentBasesReplaceTheRegionSides) {
  Region r = auto_height;
  // The bases take the place of the width and the height: 50% of 80 is 40 and 50% of 60 is 30. The
  // second one makes a vertical % resolvable although the region has no height.
  r.percent_base = 80;
  r.percent_base2 = 60;
  diagnostics::Diagnostics d;
  EXPECT_EQ(resolve_x(Length::percent(50), r, d), 40);
  EXPECT_EQ(resolve_y(Length::percent(50), r, d), 30);
  EXPECT_TRUE(d.items.empty());
}

TEST(ResolvedBox, ResolvesSizesBoundsMarginsAndInsets) {
  geometry::OptBox box;
  box.x = Length::pt(5);
  box.w = Length::percent(50);
  box.h = Length::percent(10);
  box.max_width = Length::pt(90);
  box.min_height = Length::em(1);
  box.margin = geometry::EdgeSpec{{geometry::EdgeValue::of(Length::pt(3)), geometry::EdgeValue::auto_(),
                                   geometry::EdgeValue::of(Length::percent(5)), geometry::EdgeValue::of(Length::pt(7))}};
  box.padding = geometry::all_sides(2).value();
  diagnostics::Diagnostics d;
  // The four ones are added to the padding on each side, so insets come out as 2 + 1 = 3 while
  // padding itself stays 2.
  const auto r = ResolvedBox::resolve(&box, region, d, {1, 1, 1, 1});
  EXPECT_TRUE(d.items.empty());
  EXPECT_EQ(r.w, 100);
  EXPECT_EQ(r.h, 40);
  EXPECT_EQ(r.max_w, 90);
  EXPECT_EQ(r.min_h, 12);
  // Sides run top, right, bottom, left. The auto side counts as 0 here and is reported through
  // auto_right, and 5% of 200 is 10.
  EXPECT_EQ(r.margin, (Edges{3, 0, 10, 7}));  // % of the width on every side
  EXPECT_TRUE(r.auto_right);
  EXPECT_FALSE(r.auto_left);
  EXPECT_EQ(r.padding, (Edges{2, 2, 2, 2}));
  EXPECT_EQ(r.insets, (Edges{3, 3, 3, 3}));
  // The region start, the left margin and the box's own offset add up to 42.
  EXPECT_EQ(r.x, 30 + 7 + 5);
  EXPECT_EQ(r.w_or_fill(region, 1), 90);  // the maximum wins over w
}

TEST(ResolvedBox, WithoutABoxItIsEmptyAndFillsTheRegion) {
  diagnostics::Diagnostics d;
  const auto r = ResolvedBox::resolve(nullptr, region, d);
  EXPECT_EQ(r.x, 30);
  EXPECT_FALSE(r.w || r.h);
  EXPECT_EQ(r.w_or_fill(region, 1), 200);
}

TEST(ResolvedBox, FillLeavesTheStartAndRightMarginAndKeepsTheFloorAndMinimum) {
  geometry::OptBox box;
  box.x = Length::pt(20);
  box.margin = geometry::EdgeSpec{{std::nullopt, geometry::EdgeValue::of(Length::pt(30)), std::nullopt,
                                   geometry::EdgeValue::of(Length::pt(10))}};
  diagnostics::Diagnostics d;
  auto r = ResolvedBox::resolve(&box, region, d);
  // The fill starts 20 + 10 = 30 into the region and stops 30 before its right edge, which leaves
  // 140.
  EXPECT_EQ(r.w_or_fill(region, 1), 200 - 30 - 30);
  const Region narrow{.x = 30, .width = 40};
  r = ResolvedBox::resolve(&box, narrow, d);
  // Here 40 - 30 - 30 is negative, so the floor passed as the second argument takes over.
  EXPECT_EQ(r.w_or_fill(narrow, 1), 1);
  box.min_width = Length::pt(15);
  r = ResolvedBox::resolve(&box, narrow, d);
  // The box's own minimum of 15 is above the floor of 1 and wins.
  EXPECT_EQ(r.w_or_fill(narrow, 1), 15);
}

TEST(ResolvedBox, UnresolvablePartsCountAsUnset) {
  geometry::OptBox box;
  box.h = Length::percent(50);
  box.w = Length::pt(2e6);
  diagnostics::Diagnostics d;
  const auto r = ResolvedBox::resolve(&box, auto_height, d);
  EXPECT_FALSE(r.w || r.h);
  ASSERT_EQ(d.items.size(), 2u);
  // The width is resolved before the height, so its diagnostic comes first although the test sets
  // the height first.
  EXPECT_EQ(d.items[0].code, diagnostics::DiagnosticCode::length_out_of_range);
  EXPECT_EQ(d.items[1].code, diagnostics::DiagnosticCode::percent_of_auto);
}

}  // namespace
}  // namespace vornask::layout_box
