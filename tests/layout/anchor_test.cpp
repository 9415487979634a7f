/*
 * Checks how lines and ellipses tied to other items by id get their coordinates once the pages
 * hold their placed boxes. The first tests work without layout: they fill PageBuild values by
 * hand, queue PendingAnchor values on the context, and let drain_anchors append shapes and boxes
 * to those pages; glyph_band is also checked alone. The last two lay out whole documents, so they
 * cover queueing and page breaks as well. A fault does not stop the drain: it becomes a
 * diagnostic, and the anchors after it are still handled.
 */
#include <gtest/gtest.h>

#include <limits>

#include "layout/box/shapes.hpp"
#include "layout/engine/anchor_index.hpp"
#include "support.hpp"

namespace vornask::layout {
namespace {

using geometry::AnchorEdge;
using geometry::Length;
using layout_tree::BoxRect;
using layout_tree::LineShape;
using layout_tree::PathShape;
using testing::Fixture;
using testing::texts;

// Border and content boxes are the same, so these tests cannot tell which of the two an anchor
// reads.
PlacedBox target(std::string id, BoxRect r) {
  return PlacedBox{.path = "sections.body.items[0]", .id = std::move(id), .border = r, .content = r};
}

PendingEnd at(std::string id, AnchorEdge edge = AnchorEdge::center, geometry::AnchorOffset offset = {}) {
  return {AnchoredEnd{std::move(id), edge, offset}};
}

// Fixed ends count from the corner of the margin box, not from the page corner.
PendingEnd fixed(double x, double y) { return {FixedEnd{Length::pt(x), Length::pt(y)}}; }

PendingAnchor line(PendingEnd from, PendingEnd to, std::string path = "sections.body.items[9]") {
  return PendingAnchor{.kind = PendingLine{.from = std::move(from), .to = std::move(to), .width = 1},
                       .path = std::move(path),
                       .id = "l"};
}

// Page 0 holds "a" twice and "t"; page 1 holds "b" and "t" again.
std::vector<PageBuild> two_pages() {
  // The duplicates matter: "a" twice on one page is ambiguous, while "t" once on each of two pages
  // is not. Rects are x, y, width, height.
  std::vector<PageBuild> pages(2);
  pages[0].boxes = {target("t", {100, 200, 50, 20}), target("a", {0, 0, 10, 10}), target("a", {50, 50, 10, 10})};
  pages[1].boxes = {target("b", {20, 30, 40, 60}), target("t", {300, 400, 50, 20})};
  return pages;
}

// The region has no top of its own; drain_anchors takes that as its last argument.
const Region margin_box{.height = 700, .x = 30, .width = 500};

// An edge anchor is the midpoint of that side. The right side of "b" is (20 + 40, 30 + 60 / 2) =
// (60, 60), and its left side (20, 60) moves to (25, 60) by the offset. A line with one fixed end
// goes to the page of its anchored end.
TEST(Anchors, LinesLandOnTheirTargetsPage) {
  Fixture f;
  auto pages = two_pages();
  f.ctx.anchors = {
      line(fixed(0, 0), at("b", AnchorEdge::right)),
      line(at("b", AnchorEdge::left, {5, 0}), at("b", AnchorEdge::bottom)),
      line(at("t", AnchorEdge::top), fixed(10, 10)),  // the first page the id is on
  };
  f.ctx.drain_anchors(pages, margin_box, 20);
  // Draining empties the queue, so a second call would not draw the same lines again.
  EXPECT_TRUE(f.ctx.anchors.empty());
  EXPECT_TRUE(f.ctx.diagnostics.items.empty()) << ::testing::PrintToString(texts(f.ctx.diagnostics));
  ASSERT_EQ(pages[1].items.size(), 2u);
  EXPECT_EQ(std::get<LineShape>(pages[1].items[0].v),
            (LineShape{.x1 = 30, .y1 = 20, .x2 = 60, .y2 = 60, .width = 1}));  // from the margin box corner
  EXPECT_EQ(std::get<LineShape>(pages[1].items[1].v), (LineShape{.x1 = 25, .y1 = 60, .x2 = 40, .y2 = 90, .width = 1}));
  ASSERT_EQ(pages[0].items.size(), 1u);
  // The top of "t" on page 0 is (100 + 50 / 2, 200), and the fixed end is (30 + 10, 20 + 10).
  EXPECT_EQ(std::get<LineShape>(pages[0].items[0].v), (LineShape{.x1 = 125, .y1 = 200, .x2 = 40, .y2 = 30, .width = 1}));
  // Two targets were there already, and each line adds a box of its own. That box spans the end
  // points: from (30, 20) to (60, 60) it is 30 wide and 40 high.
  ASSERT_EQ(pages[1].boxes.size(), 4u);
  EXPECT_EQ(pages[1].boxes[2], (PlacedBox{.path = "sections.body.items[9]", .id = "l", .border = {30, 20, 30, 40},
                                          .content = {30, 20, 30, 40}}));
}

TEST(Anchors, FaultsDrawNothingAndCarryTheAnchoredItemsPath) {
  Fixture f;
  auto pages = two_pages();
  // A set page ties the anchor to that page alone, so a target known elsewhere in the document is
  // no fault.
  PendingAnchor band_line = line(fixed(0, 0), at("b"), "sections.footer.items[0]");
  band_line.page = 0;  // "b" is only on page 1: silently not drawn here
  f.ctx.anchors = {
      line(at("a"), at("b"), "p.cross"),
      line(fixed(0, 0), at("nobody"), "p.unknown"),
      line(at("a", AnchorEdge::top), at("a", AnchorEdge::bottom), "p.twice"),
      line(fixed(0, 0), at("t", AnchorEdge::center, {2e6, 0}), "p.far"),
      band_line,
  };
  f.ctx.drain_anchors(pages, margin_box, 0);
  // Messages follow the queue. Ambiguity is reported per end, so p.twice gives two equal lines,
  // and p.cross reports it before the page mismatch. For p.far the x is 100 + 25 + 2,000,000 =
  // 2000125, beyond the limit.
  EXPECT_EQ(texts(f.ctx.diagnostics),
            (std::vector<std::string>{
                "anchor_ambiguous_target: `id: a` is placed more than once on this page; the anchored item uses the "
                "first placement (at p.cross)",
                "anchor_cross_page: the anchored endpoints land on different pages; the line is not drawn (at p.cross)",
                "anchor_unknown_target: no item has `id: nobody`; the anchored item is not drawn (at p.unknown)",
                "anchor_ambiguous_target: `id: a` is placed more than once on this page; the anchored item uses the "
                "first placement (at p.twice)",
                "anchor_ambiguous_target: `id: a` is placed more than once on this page; the anchored item uses the "
                "first placement (at p.twice)",
                "length_out_of_range: resolved length 2000125pt exceeds ±1000000pt; value dropped (at p.far)",
            }));
  // Only the ambiguous line is drawn, on the first "a".
  ASSERT_EQ(pages[0].items.size(), 1u);
  EXPECT_EQ(std::get<LineShape>(pages[0].items[0].v), (LineShape{.x1 = 5, .y1 = 0, .x2 = 5, .y2 = 10, .width = 1}));
  EXPECT_TRUE(pages[1].items.empty());
  // Only the drawn line adds a box; the failed ones leave no trace on either page.
  EXPECT_EQ(pages[0].boxes.size(), 4u);
  EXPECT_EQ(pages[1].boxes.size(), 2u);
}

// The band is the union of the line em boxes: x from 50 to 150 and y from 12 to 22, not the 300 by
// 40 box. The ellipse adds 4 on every side, giving {46, 8, 108, 18}.
TEST(Anchors, EllipsesCircleTheGlyphBand) {
  Fixture f;
  std::vector<PageBuild> pages(1);
  PlacedBox text = target("t", {0, 0, 300, 40});
  // Two lines whose em boxes span 100 x 10.
  text.text = std::vector<layout_tree::LineMetric>{{.x = 50, .width = 100, .em_top = 12, .em_bottom = 17},
                                                   {.x = 60, .width = 40, .em_top = 17, .em_bottom = 22}};
  pages[0].boxes = {text};
  const auto ellipse = [](std::optional<double> w, bool blank) {
    return PendingAnchor{.kind = PendingEllipse{.w = w, .target = "t", .stroke = layout_tree::Color{1, 0, 0}, .stroke_width = 1},
                         .path = "e",
                         .blank = blank};
  };
  f.ctx.anchors = {ellipse(std::nullopt, false), ellipse(20, true)};
  f.ctx.drain_anchors(pages, margin_box, 0);
  EXPECT_TRUE(f.ctx.diagnostics.items.empty());
  ASSERT_EQ(pages[0].items.size(), 1u);  // the blank one draws nothing
  const auto& path = std::get<PathShape>(pages[0].items[0].v);
  EXPECT_EQ(path.cmds, ellipse_cmds(BoxRect{46, 8, 108, 18}));
  EXPECT_EQ(path.stroke, (layout_tree::Color{1, 0, 0}));
  ASSERT_EQ(pages[0].boxes.size(), 3u);
  EXPECT_EQ(pages[0].boxes[1].border, (BoxRect{46, 8, 108, 18}));
  EXPECT_FALSE(pages[0].boxes[1].hidden);
  // A given width replaces only the width and stays centred on the band: 100 - 20 / 2 = 90. The
  // height still comes from the text.
  EXPECT_EQ(pages[0].boxes[2].border, (BoxRect{90, 8, 20, 18}));
  // A blank ellipse still records its box, marked hidden, so its position can be looked up though
  // nothing is drawn.
  EXPECT_TRUE(pages[0].boxes[2].hidden);
}

TEST(Anchors, GlyphBandOfColumnsAndOfBoxesWithoutText) {
  PlacedBox plain = target("x", {1, 2, 3, 4});
  EXPECT_EQ(glyph_band(plain), (BoxRect{1, 2, 3, 4}));
  // An empty list of lines counts as no text, so the whole box is used again.
  plain.text = std::vector<layout_tree::LineMetric>{};
  EXPECT_EQ(glyph_band(plain), (BoxRect{1, 2, 3, 4}));
  PlacedBox vertical = plain;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The second column has no left edge, yet its vertical extent still counts: y runs from 10 to 12
  // + 40 = 52, hence the height of 42. Across, the band stays at 70 to 80 and does not turn into
  // NaN.
  vertical.text = std::vector<layout_tree::ColumnMetric>{{.y = 10, .height = 30, .em_left = 70, .em_right = 80},
                                                         {.y = 12, .height = 40, .em_left = nan, .em_right = 68}};
  EXPECT_EQ(glyph_band(vertical), (BoxRect{70, 10, 10, 42}));
}

}  // namespace
}  // namespace vornask::layout

namespace vornask::layout {
namespace {

assemble::LayoutResult anchored(std::string items) { return testing::lay_out_body("flow", items); }

// The first rect is so tall that box1 moves to the second page. The line and ellipse stand before
// box1 in the source, but must follow it there and be drawn on top of it.
TEST(AnchoredItems, DrawnLastOnTheTargetsPage) {
  const auto r = anchored(
      "      - {type: rect, style: {backgroundColor: '#cccccc'}, box: {w: 10, h: 785}}\n"
      "      - {type: line, id: l, from: {x: 0, y: 0}, to: {item: box1, edge: right}}\n"
      "      - {type: ellipse, id: e, anchor: box1}\n"
      "      - {type: rect, style: {backgroundColor: '#cccccc'}, id: box1, box: {x: 50, w: 100, h: 10}}\n");
  EXPECT_TRUE(r.diagnostics.items.empty()) << ::testing::PrintToString(texts(r.diagnostics));
  ASSERT_EQ(r.document.pages.size(), 2u);
  const auto& page = r.document.pages[1];
  ASSERT_EQ(page.items.size(), 3u);  // the rect, then the line and the ellipse
  // The page margin is 25, so the fixed end is (25, 25). Box1 starts at 25 + 50 = 75 and ends at
  // 175, with its middle at 25 + 5 = 30.
  EXPECT_EQ(std::get<LineShape>(page.items[1].v),
            (LineShape{.x1 = 25, .y1 = 25, .x2 = 175, .y2 = 30, .width = 1}));
  EXPECT_EQ(std::get<PathShape>(page.items[2].v).cmds, ellipse_cmds(BoxRect{71, 21, 108, 18}));
  const auto& boxes = r.boxes.pages[1];
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[1].path, "sections.body.items[1]");
  EXPECT_EQ(boxes[2].border, (BoxRect{71, 21, 108, 18}));
  EXPECT_EQ(boxes[2].id, "e");
}

// The 770 high rect does not fit below the first three and pushes itself and "b" to the second
// page, which puts "a" and "b" apart.
TEST(AnchoredItems, FaultsThroughTheEntry) {
  const auto r = anchored(
      "      - {type: rect, style: {backgroundColor: '#cccccc'}, id: a, box: {w: 10, h: 10}}\n"
      "      - {type: rect, style: {backgroundColor: '#cccccc'}, id: twice, box: {w: 10, h: 10}}\n"
      "      - {type: rect, style: {backgroundColor: '#cccccc'}, id: twice, box: {w: 10, h: 10}}\n"
      "      - {type: rect, style: {backgroundColor: '#cccccc'}, box: {w: 10, h: 770}}\n"
      "      - {type: rect, style: {backgroundColor: '#cccccc'}, id: b, box: {w: 10, h: 10}}\n"
      "      - {type: line, from: {item: a}, to: {item: b}}\n"
      "      - {type: ellipse, anchor: nobody}\n"
      "      - {type: line, from: {item: twice}, to: {item: twice, edge: bottom}}\n");
  // Both ends of the last line are ambiguous, yet a full layout reports that once, where draining
  // directly gives one message per end.
  EXPECT_EQ(texts(r.diagnostics),
            (std::vector<std::string>{
                "anchor_cross_page: the anchored endpoints land on different pages; the line is not drawn (at "
                "sections.body.items[5])",
                "anchor_unknown_target: no item has `id: nobody`; the anchored item is not drawn (at "
                "sections.body.items[6])",
                "anchor_ambiguous_target: `id: twice` is placed more than once on this page; the anchored item uses "
                "the first placement (at sections.body.items[7])",
            }));
  ASSERT_EQ(r.document.pages.size(), 2u);
  // Three rects and then the one line that could be drawn.
  ASSERT_EQ(r.document.pages[0].items.size(), 4u);
  // The first "twice" lies below "a": 25 + 10 + 10 = 45 is its bottom edge.
  EXPECT_EQ(std::get<LineShape>(r.document.pages[0].items[3].v).y2, 45);  // the first "twice"
}

}  // namespace
}  // namespace vornask::layout
