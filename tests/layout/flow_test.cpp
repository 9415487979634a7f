/*
 * Checks how items are stacked down a flow region and split over pages. The first half drives
 * FlowLayouter directly with hand-made atoms, which shows the page-break and overflow rules
 * without templates. The second half sends YAML bodies through the full layout, adding gaps,
 * explicit breaks, the flow's own box and item paths. Both halves check the cap of 500 pages,
 * after which further items are dropped with one diagnostic.
 */
#include "layout/engine/flow.hpp"

#include <gtest/gtest.h>

#include "support.hpp"

namespace vornask::layout {
namespace {

using layout_tree::RectShape;
using testing::texts;

// The shape and its box entry both start at y 0, so after placement either one shows how far the
// atom was moved.
Atom block(double height, std::optional<ResolvedBox> geometry = std::nullopt) {
  Atom a{.geometry = std::move(geometry), .height = height};
  a.items.emplace_back(RectShape{.w = 10, .h = height});
  a.boxes.push_back(PlacedBox{.path = "p", .border = {0, 0, 10, height}, .content = {0, 0, 10, height}});
  return a;
}

double y_of(const PageBuild& page, std::size_t i) { return std::get<RectShape>(page.items.at(i).v).y; }

const Region flow_region{.height = 100, .x = 20, .width = 200};

// From y 10, heights 60 and 40 fill the region exactly to 110, which counts as fitting. Height 1
// then opens page two. Height 150 fits nowhere, so it goes to a new page and overruns there with a
// single warning.
TEST(FlowLayouter, StacksBreaksAndOverrunsOnlyAFreshPage) {
  Diagnostics d;
  FlowLayouter flow(flow_region, 10, 110);
  flow.place(block(60), d);
  flow.place(block(40), d);   // exactly fills the page
  flow.place(block(1), d);    // next page
  flow.place(block(150), d);  // does not fit: a new page, where it overruns
  ASSERT_EQ(flow.pages.size(), 3u);
  EXPECT_EQ(y_of(flow.pages[0], 0), 10);
  EXPECT_EQ(y_of(flow.pages[0], 1), 70);
  EXPECT_EQ(flow.pages[0].boxes[1].border.y, 70);
  EXPECT_EQ(y_of(flow.pages[1], 0), 10);
  EXPECT_EQ(y_of(flow.pages[2], 0), 10);
  EXPECT_EQ(texts(d), (std::vector<std::string>{
                          "section_overflow: item is taller than the flow region and will overflow the page"}));
  EXPECT_FALSE(flow.fresh);
}

// The region ends at 20 + 200 = 220. The first item reaches 30 + 180.05 + 10 = 220.05, which is
// within the tolerance; the second reaches 220.06 and is reported as 0.06 over.
TEST(FlowLayouter, WarnsOnlyForExplicitWidthsPastTheRightEdge) {
  const auto wide = [](double w) {
    ResolvedBox g;
    g.x = 30;  // the region starts at 20
    g.w = w;
    g.margin.right = 10;
    return g;
  };
  Diagnostics d;
  FlowLayouter flow(flow_region, 0, 100);
  flow.place(block(1, wide(180.05)), d);
  flow.place(block(1, wide(180.06)), d);
  flow.place(block(1, ResolvedBox{.x = 500}), d);  // no explicit width: never checked
  ASSERT_EQ(d.items.size(), 1u);
  EXPECT_EQ(d.items[0].code, diagnostics::DiagnosticCode::flow_item_overflow);
  EXPECT_NEAR(std::get<double>(d.items[0].args.at("over").form()), 0.06, 1e-9);
  EXPECT_EQ(std::get<double>(d.items[0].args.at("avail").form()), 200);
  EXPECT_EQ(flow.pages[0].items.size(), 3u);  // placed anyway
}

// Each block fills a page, so the 501st and 502nd find no room. The warning is not repeated for
// the second of them or for the later break_page call, which returns false.
TEST(FlowLayouter, StopsAtTheFiveHundredthPage) {
  Diagnostics d;
  FlowLayouter flow(flow_region, 0, 100);
  for (int i = 0; i < 502; ++i) flow.place(block(100), d);
  EXPECT_EQ(flow.pages.size(), 500u);
  EXPECT_TRUE(flow.truncated);
  EXPECT_FALSE(flow.break_page(d));
  EXPECT_EQ(texts(d), (std::vector<std::string>{"page_overflow: layout exceeded 500 pages; output truncated"}));
  // Dropped blocks are not piled onto the last page.
  EXPECT_EQ(flow.pages.back().items.size(), 1u);
}

}  // namespace
}  // namespace vornask::layout

namespace vornask::layout {
namespace {

using testing::Fixture;
using testing::lay_out;

// body_keys must be whole lines indented by four spaces, since they are inserted between the type
// and the items list.
assemble::LayoutResult flow_of(std::string items, std::string body_keys = "") {
  Fixture f({.template_yaml = "sections:\n  body:\n    type: flow\n" + body_keys + "    items:\n" + items});
  return lay_out(f);
}

std::string rects(std::size_t n, double h) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += "      - {type: rect, box: {w: 10, h: " + std::to_string(h) + "}}\n";
  return out;
}

constexpr std::string_view page_break = "      - {type: page_break}\n";

std::vector<double> first_page_tops(const assemble::LayoutResult& r) {
  std::vector<double> out;
  for (const auto& b : r.boxes.pages.at(0)) out.push_back(b.border.y);
  return out;
}

// A break on an untouched page does nothing, so a leading break is ignored and two in a row act as
// one. A break after content counts even when no item follows, which gives the last case its
// second page.
TEST(Flow, PageBreaksNeverMakeAnEmptyPage) {
  EXPECT_EQ(flow_of(std::string(page_break) + rects(1, 10)).document.pages.size(), 1u);
  const auto two = flow_of(rects(1, 10) + std::string(page_break) + std::string(page_break) + rects(1, 10));
  ASSERT_EQ(two.document.pages.size(), 2u);
  EXPECT_EQ(two.boxes.pages[1].at(0).border.y, 25);
  EXPECT_EQ(flow_of(rects(1, 10) + std::string(page_break)).document.pages.size(), 2u);
}

// The second item starts at 25 + 100 + 10 = 135. A negative gap counts as 0, giving 125, and 5% of
// the region height 791.89 adds about 39.59.
TEST(Flow, GapsSitBetweenItemsOfOnePageOnly) {
  EXPECT_EQ(first_page_tops(flow_of(rects(2, 100), "    gap: 10\n")), (std::vector<double>{25, 135}));
  for (const char* gap : {"-10", "5%"}) {  // 5% of the known region height
    const double want = std::string(gap) == "-10" ? 125 : 125 + 0.05 * (841.89 - 50);
    EXPECT_DOUBLE_EQ(first_page_tops(flow_of(rects(2, 100), "    gap: " + std::string(gap) + "\n"))[1], want) << gap;
  }
  // No gap at the top of a new page, none for a collapsed item.
  const auto broken = flow_of(rects(1, 100) + std::string(page_break) + rects(1, 100), "    gap: 10\n");
  EXPECT_EQ(broken.boxes.pages.at(1).at(0).border.y, 25);
  // The collapsed item takes neither height nor a gap of its own, otherwise the last item would
  // start lower than 135.
  const auto collapsed =
      flow_of(rects(1, 100) + "      - {type: rect, box: {w: 10, h: 10}, visible: {key: x, collapse: true}}\n" +
                  rects(1, 100),
              "    gap: 10\n");
  EXPECT_EQ(first_page_tops(collapsed), (std::vector<double>{25, 135}));
}

// Offsets count from the page margins: x is 25 + 10 = 35, and y is 25 plus 5% of 791.89. Two items
// of 60 exceed the box height of 100, so the second goes to a new page.
TEST(Flow, TheFlowBoxPlacesTheRegion) {
  const auto r = flow_of(rects(2, 60), "    box: {x: 10, y: 5%, w: 50%, h: 100}\n");
  ASSERT_EQ(r.document.pages.size(), 2u);
  EXPECT_DOUBLE_EQ(r.boxes.pages[0][0].border.y, 25 + 0.05 * (841.89 - 50));
  EXPECT_EQ(r.boxes.pages[0][0].border.x, 35);
}

// Each rect of 700 needs its own page, so the one with index 500 hits the cap. The item after it
// is still evaluated, which is why its bad color is reported.
TEST(Flow, OneTallRectTooManyStopsAtFiveHundredPages) {
  // The item after the cap is not placed, but its findings are reported.
  const auto r = flow_of(rects(501, 700) +
                         "      - {type: rect, box: {w: 10, h: 10}, style: {backgroundColor: '#abc'}}\n");
  EXPECT_EQ(r.document.pages.size(), 500u);
  EXPECT_EQ(r.boxes.pages.size(), 500u);
  EXPECT_EQ(testing::texts(r.diagnostics),
            (std::vector<std::string>{
                "page_overflow: layout exceeded 500 pages; output truncated (at sections.body.items[500])",
                "invalid_color: `#abc` is not a #rrggbb color; drawing no background (at sections.body.items[501])"}));
  EXPECT_TRUE(r.diagnostics.has_errors());
}

// The height of 800 exceeds the region's 791.89, so even a new page can't hold it; it still moves
// there before it overruns.
TEST(Flow, ATallItemOverrunsAFreshPage) {
  const auto r = flow_of(rects(1, 10) + rects(1, 800));
  ASSERT_EQ(r.document.pages.size(), 2u);
  EXPECT_EQ(testing::texts(r.diagnostics),
            (std::vector<std::string>{"section_overflow: item is taller than the flow region and will overflow the "
                                      "page (at sections.body.items[1])"}));
}

// The item is reported and skipped, so it leaves no entry in the box index.
TEST(Flow, PageNumbersBelongInBands) {
  const auto r = flow_of("      - {type: page_number}\n");
  EXPECT_EQ(testing::texts(r.diagnostics),
            (std::vector<std::string>{"page_number_in_body: page_number items are only supported in header/footer "
                                      "bands (at sections.body.items[0])"}));
  EXPECT_TRUE(r.boxes.pages[0].empty());
}

}  // namespace
}  // namespace vornask::layout
