/*
 * Lays out one container at a time, as a column, a row or a grid, and checks where its children
 * end up and which warnings come out. A fixture parses the YAML, `lay` sets the item's path and
 * asks the context for the container's atom, and the tests read that atom: `boxes` is a flat list
 * with the container first and each child followed by its own descendants, `items` is what gets
 * painted. Coordinates include the region's x of 10, while y starts at 0 at the container's top.
 * Warnings are compared as whole texts, in the order they were raised.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support.hpp"

namespace vornask::layout {
namespace {

using layout_tree::BoxRect;
using layout_tree::ClipShape;
using layout_tree::RectShape;
using testing::Fixture;
using testing::texts;

// Without a width of its own a container fills these 400 pt, which most of the sums below start
// from.
const Region box_region{.height = 800, .x = 10, .width = 400};

// A fixture whose body holds one container, written at `yaml` (indented as
// a list entry of the body's items).
Fixture with_container(std::string_view yaml, std::string params = "{}") {
  // This fixture sets no fonts; the tests with text children use `with_text_container` instead.
  return Fixture({.template_yaml = "sections:\n  body:\n    type: flow\n    items:\n" + std::string(yaml),
                  .params_json = std::move(params)});
}

// Calls the container layout directly, without the flow around it. The region can be replaced
// where a test needs a definite size that divides evenly.
std::optional<Atom> lay(Fixture& f, const Region& region = box_region) {
  // Box paths and warnings are built from these two segments, so they read
  // "sections.body.items[0]" as in a real body. The two `leave_item` calls below match them, one
  // for each segment.
  f.ctx.path = {"sections.body", "items[0]"};
  auto atom = f.ctx.container_atom(f.template_.sections.body.items().front().get<model::ContainerItem>(), region, 1);
  f.ctx.leave_item(0);
  f.ctx.leave_item(0);
  return atom;
}

// The border boxes of the entries after the container's own, in order.
std::vector<BoxRect> child_boxes(const Atom& atom) {
  std::vector<BoxRect> out;
  // Starts at 1 to leave out the container itself. Grandchildren are in the list too, right after
  // their parent, so the second child of a row may well sit at index 2.
  for (std::size_t i = 1; i < atom.boxes.size(); ++i) out.push_back(atom.boxes[i].border);
  return out;
}

TEST(Container, AColumnStacksItsChildrenAndGrowsToThem) {
  Fixture f = with_container(R"(      - type: container
        box: {padding: 5, gap: 4, alignItems: center}
        style: {borderWidth: 1}
        items:
          - type: rect
            box: {w: 100, h: 20}
          - type: container
            box: {h: 10, margin: {left: 7}}
          - type: rect
            box: {w: 50, h: 6, margin: {left: auto, right: auto}}
)");
  const auto atom = lay(f);
  ASSERT_TRUE(atom);
  EXPECT_TRUE(f.ctx.diagnostics.items.empty()) << texts(f.ctx.diagnostics)[0];
  // 20 + 4 + 10 + 4 + 6, the padding and the borders.
  EXPECT_DOUBLE_EQ(atom->height, 56);
  // Border 1 and padding 5 put the content at x 16, y 6, with a width of 400 - 12 = 388. The first
  // rect is centred by (388 - 100) / 2 = 144. The inner container has no width, so it fills 388 -
  // 7 = 381 in spite of the centring. The auto margins of the last rect share 388 - 50, which is
  // 169 on each side.
  EXPECT_EQ(atom->boxes[0].border, (BoxRect{10, 0, 400, 56}));
  EXPECT_EQ(child_boxes(*atom),
            (std::vector<BoxRect>{{16 + 144, 6, 100, 20}, {16 + 7, 30, 381, 10}, {16 + 169, 44, 50, 6}}));
  EXPECT_EQ(atom->boxes[1].path, "sections.body.items[0].items[0]");
}

TEST(Container, ARowGrowsAndShrinksItsChildren) {
  // Each child is a container as wide as the rect it holds.
  const std::string grow = R"(      - type: container
        box: {direction: row, gap: 10}
        items:
          - type: container
            box: {flexGrow: 1}
            items: [{type: rect, box: {w: 50, h: 10}}]
          - type: container
            box: {flexGrow: 3}
            items: [{type: rect, box: {w: 50, h: 30}}]
          - type: rect
            box: {w: 40, h: 5}
)";
  Fixture g = with_container(grow);
  const auto grown = lay(g);
  ASSERT_TRUE(grown);
  EXPECT_TRUE(g.ctx.diagnostics.items.empty());
  // 400 - 50 - 50 - 40 - 20 of gaps = 240 free, shared 1:3; stretched to the
  // row's height.
  const auto boxes = child_boxes(*grown);
  // Three children and the two rects inside the first two, so the children are at 0, 2 and 4.
  ASSERT_EQ(boxes.size(), 5u);
  // Shares of 60 and 180 on top of the bases of 50 give 110 and 230. The plain rect has no
  // `flexGrow` and a height of its own, so it is neither widened nor stretched.
  EXPECT_EQ(boxes[0], (BoxRect{10, 0, 110, 30}));
  EXPECT_EQ(boxes[2], (BoxRect{130, 0, 230, 30}));
  EXPECT_EQ(boxes[4], (BoxRect{370, 0, 40, 5}));
  EXPECT_DOUBLE_EQ(grown->height, 30);

  Fixture s = with_container(R"(      - type: container
        box: {direction: row, w: 200}
        items:
          - type: container
            items: [{type: rect, box: {w: 300, h: 10}}]
          - type: container
            box: {minWidth: 60}
            items: [{type: rect, box: {w: 100, h: 10}}]
)");
  const auto shrunk = lay(s);
  ASSERT_TRUE(shrunk);
  const auto sb = child_boxes(*shrunk);
  ASSERT_EQ(sb.size(), 4u);
  // 400 of bases in 200: the second stops at its minimum, the first takes
  // the rest of the cut.
  EXPECT_EQ(sb[0], (BoxRect{10, 0, 140, 10}));
  // The minimum of 60 holds, and the first child gives up the other 160 of the 200 to cut. The
  // rects inside keep their fixed widths, so both warnings measure them against the shrunk boxes:
  // 300 - 140 and 100 - 60.
  EXPECT_EQ(sb[2], (BoxRect{150, 0, 60, 10}));
  EXPECT_EQ(texts(s.ctx.diagnostics),
            (std::vector<std::string>{
                "child_overflow: child overflows its 140pt content box by 160pt (at sections.body.items[0].items[0].items[0])",
                "child_overflow: child overflows its 60pt content box by 40pt (at sections.body.items[0].items[1].items[0])"}));
}

TEST(Container, ARowTooNarrowForItsFixedChildren) {
  Fixture f = with_container(R"(      - type: container
        box: {direction: row, w: 100, justifyContent: end, alignItems: end}
        items:
          - {type: rect, box: {w: 70, h: 10}}
          - {type: rect, box: {w: 50, h: 20, flexGrow: -1}}
)");
  const auto atom = lay(f);
  ASSERT_TRUE(atom);
  // The bad `flexGrow` is reported at the child and the overflow at the row. Both rects have fixed
  // widths and do not shrink, so 70 + 50 stays 120.
  EXPECT_EQ(texts(f.ctx.diagnostics),
            (std::vector<std::string>{
                "invalid_flex_grow: flexGrow must be a non-negative finite number; got -1, using 0 (at sections.body.items[0].items[1])",
                "flex_row_overflow: row children need 120pt but the content box is only 100pt wide; the row overflows (at sections.body.items[0])"}));
  // With 20 pt too little, `justifyContent: end` does not push the row out on the left: it still
  // starts at x 10 and runs over on the right. Across the row, `end` puts the 10 pt rect at 20 -
  // 10 = 10.
  EXPECT_EQ(child_boxes(*atom), (std::vector<BoxRect>{{10, 10, 70, 10}, {80, 0, 50, 20}}));
}

TEST(Container, GridColumnsOfALengthAnAutoAndAnFrTrack) {
  Fixture f = with_container(R"(      - type: container
        box: {type: grid, columns: [100, auto, 1fr], columnGap: 10, rowGap: 5}
        items:
          - {type: container, box: {h: 10}}
          - type: container
            items: [{type: rect, box: {w: 60, h: 20}}]
          - {type: rect, box: {w: 100%, h: 15}}
          - {type: container, box: {h: 8, columnSpan: 2}}
)");
  const auto atom = lay(f);
  ASSERT_TRUE(atom);
  // Comparing with an empty list, rather than checking that it is empty, prints any unexpected
  // warnings.
  EXPECT_EQ(texts(f.ctx.diagnostics), std::vector<std::string>{});
  const auto boxes = child_boxes(*atom);
  ASSERT_EQ(boxes.size(), 5u);
  // Columns 100, 60 and 400 - 160 - 20 = 220; rows 20 and 8. Children keep
  // the heights they were given; a width in % is of the child's area.
  EXPECT_EQ(boxes[0], (BoxRect{10, 0, 100, 10}));
  EXPECT_EQ(boxes[1], (BoxRect{120, 0, 60, 20}));
  // The third column starts at 10 + 100 + 10 + 60 + 10 = 190, and 100% means that column's 220,
  // not the grid's 400.
  EXPECT_EQ(boxes[3], (BoxRect{190, 0, 220, 15}));
  // A span takes in the gap between its columns: 100 + 10 + 60 = 170. The second row starts after
  // the first and the row gap, at 20 + 5.
  EXPECT_EQ(boxes[4], (BoxRect{10, 25, 170, 8}));
  EXPECT_DOUBLE_EQ(atom->height, 33);
}

TEST(Container, GridRowsAndTheirWarnings) {
  // A plain number for `columns` gives that many equal tracks, here 200 each. The grid has no
  // height, so there is no free space for the `1fr` row to take a share of.
  Fixture f = with_container(R"(      - type: container
        box: {type: grid, columns: 2, rows: [1fr, 10]}
        items:
          - {type: container, box: {h: 12}}
          - {type: container, box: {h: 30}}
          - {type: container, box: {h: 20}}
)");
  const auto atom = lay(f);
  ASSERT_TRUE(atom);
  EXPECT_EQ(texts(f.ctx.diagnostics),
            (std::vector<std::string>{
                "grid_fr_no_basis: `fr` row tracks need a definite container height; sized as auto rows instead (at sections.body.items[0])",
                "grid_row_overflow: grid child (20pt) is taller than its 10pt row track (at sections.body.items[0].items[2])"}));
  // The fr row sized as auto: 30; the fixed row: 10.
  EXPECT_DOUBLE_EQ(atom->height, 40);
  // The last child keeps its 20 pt and reaches y 50, past the grid's own height of 40; an overfull
  // fixed row grows neither itself nor the container.
  EXPECT_EQ(child_boxes(*atom), (std::vector<BoxRect>{{10, 0, 200, 12}, {210, 0, 200, 30}, {10, 30, 200, 20}}));
}

TEST(Container, HostileTrackCountsAndSpansAreClamped) {
  Fixture f = with_container(R"(      - type: container
        box: {type: grid, h: 640, columns: 18446744073709551615, rows: 18446744073709551615}
        items:
          - {type: container, box: {h: 1, columnSpan: 18446744073709551615, rowSpan: 18446744073709551615}}
          - {type: container, box: {h: 1}}
)");
  // 640 pt over 64 columns makes every track 10 wide, so the clamped count can be read off the
  // second child's width.
  const auto atom = lay(f, Region{.height = 640, .x = 0, .width = 640});
  ASSERT_TRUE(atom);
  EXPECT_EQ(texts(f.ctx.diagnostics),
            (std::vector<std::string>{
                "grid_tracks_clamped: grid asks for 18446744073709551615 columns (over the 64 cap); only 64 apply (at sections.body.items[0])",
                "grid_tracks_clamped: grid asks for 18446744073709551615 rows (over the 64 cap); only 64 apply (at sections.body.items[0])",
                "grid_span_clamped: grid span 18446744073709551616×18446744073709551616 clamped to 64×64 (at sections.body.items[0].items[0])"}));
  // The spanning child covers the whole grid; the next goes to an auto row
  // below, and the 64 fr rows share what it leaves.
  EXPECT_EQ(child_boxes(*atom), (std::vector<BoxRect>{{0, 0, 640, 1}, {0, 639, 10, 1}}));
}

TEST(Container, OverflowHiddenClipsToThePaddingBox) {
  Fixture f = with_container(R"(      - type: container
        box: {w: 100, h: 40, padding: 6}
        style: {overflow: hidden, borderWidth: 2, borderRadius: 5, backgroundColor: "#eeeeee"}
        items:
          - {type: rect, box: {w: 300, h: 300}, style: {backgroundColor: "#000000"}}
)");
  // The child is far larger than the container on purpose, so that it would overflow if it were
  // not hidden.
  const auto atom = lay(f);
  ASSERT_TRUE(atom);
  // Hidden overflow is asked for: nothing to warn about.
  EXPECT_TRUE(f.ctx.diagnostics.items.empty());
  // The clip comes after what the container draws for itself, which keeps background and border
  // outside it.
  ASSERT_EQ(atom->items.size(), 3u);
  const auto& clip = std::get<ClipShape>(atom->items[2].v);
  // The border box at 10, 0 of 100 by 40, less the border of 2 on each side. The padding is not
  // taken off, so children may still paint over it.
  EXPECT_EQ((BoxRect{clip.x, clip.y, clip.w, clip.h}), (BoxRect{12, 2, 96, 36}));
  // The inner corner follows the border: 5 - 2 = 3.
  EXPECT_EQ(clip.radius, (layout_tree::Corners{3, 3}));
  ASSERT_EQ(clip.items.size(), 1u);
  // Shapes inside the clip keep the outer coordinates: 10 + 2 + 6 = 18, not an offset from the
  // clip.
  EXPECT_EQ(std::get<RectShape>(clip.items[0].v).x, 18);
}

TEST(Container, ChildrenItSkipsPlacesOrWarnsAbout) {
  Fixture f = with_container(R"(      - type: container
        box: {h: 30}
        style: {opacity: 0.5}
        items:
          - {type: page_break}
          - {type: rect, box: {x: 20, y: 50, w: 10, h: 10}, style: {backgroundColor: "#000000"}}
          - {type: rect, box: {w: 10, h: 10, columnSpan: 2}, style: {backgroundColor: "#000000"}}
          - {type: page_number}
)");
  const auto atom = lay(f);
  ASSERT_TRUE(atom);
  // The 60 pt come from the placed rect, 50 + 10. It takes no room in the column, as the next rect
  // starts at y 0, yet it counts towards the overflow. That warning is last because it needs all
  // children laid out.
  EXPECT_EQ(texts(f.ctx.diagnostics),
            (std::vector<std::string>{
                "page_break_in_container: page_break items require a flow body; item skipped (at sections.body.items[0].items[0])",
                "span_outside_grid: columnSpan/rowSpan only act inside a `box.type: grid` parent; ignored (at sections.body.items[0].items[2])",
                "page_number_in_container: page_number items are only supported directly in header/footer bands; item skipped (at sections.body.items[0].items[3])",
                "container_overflow: container content (60pt) exceeds its content height (30pt) (at sections.body.items[0])"}));
  // The placed child at its own x and y, painted in document order; the
  // container's opacity carries over.
  EXPECT_EQ(child_boxes(*atom), (std::vector<BoxRect>{{30, 50, 10, 10}, {10, 0, 10, 10}}));
  // The page break and the page number leave neither a box nor a painted item. The opacity of 0.5
  // is read from the child's own shape, not from a group around it.
  ASSERT_EQ(atom->items.size(), 2u);
  EXPECT_EQ(std::get<RectShape>(atom->items[0].v).opacity, 0.5f);
}

TEST(Container, NestedStretchRowsSpendTheReflowBudget) {
  // Each row holds the next row and a rect a little taller than it, so every
  // row is stretched again whenever the one around it is: 2^20 layouts
  // without a budget.
  std::string yaml = "{type: rect, box: {w: 5, h: 1}}";
  // Built from the inside out: level 20 is the innermost row with a rect of 2 pt, level 1 the
  // outermost with one of 21. Every rect is 1 pt taller than the row beside it, so the stretch is
  // needed at each level.
  for (int level = 20; level >= 1; --level) {
    yaml = "{type: container, box: {direction: row}, items: [" + yaml + ", {type: rect, box: {w: 5, h: " +
           std::to_string(22 - level) + "}}]}";
  }
  Fixture f = with_container("      - " + yaml + "\n");
  const auto atom = lay(f);
  ASSERT_TRUE(atom);
  // An exhausted budget ends the repeated layouts but not the layout itself: an atom still comes
  // back, with the height of the tallest rect, 21.
  EXPECT_TRUE(f.ctx.budget_exhausted);
  EXPECT_EQ(f.ctx.reflow_budget, 0u);
  EXPECT_DOUBLE_EQ(atom->height, 21);
}

// Text children, set in the committed faces.
Fixture with_text_container(std::string_view yaml) {
  // Same wrapping as `with_container`, with the test fonts added so that text can be measured.
  return Fixture({.template_yaml = "sections:\n  body:\n    type: flow\n    items:\n" + std::string(yaml),
                  .fonts = testing::test_fonts()});
}

// Only for the box of a text item: `text` has to be set and hold line metrics. The result refers
// into the box, so the atom must stay alive while it is used.
const std::vector<layout_tree::LineMetric>& lines_of(const PlacedBox& b) {
  return std::get<std::vector<layout_tree::LineMetric>>(*b.text);
}

TEST(Container, TextInARowTakesItsWidestLineAndLinesUpByBaseline) {
  Fixture f = with_text_container(R"(      - type: container
        box: {direction: row, gap: 6, alignItems: baseline}
        items:
          - {type: text, text: "Total", style: {fontFamily: Sans, fontSize: 10}}
          - {type: text, text: "12,800", style: {fontFamily: Sans, fontSize: 24}}
          - {type: rect, box: {w: 20, h: 4}}
)");
  const auto atom = lay(f);
  ASSERT_TRUE(atom);
  EXPECT_TRUE(f.ctx.diagnostics.items.empty()) << texts(f.ctx.diagnostics)[0];
  ASSERT_EQ(atom->boxes.size(), 4u);
  const PlacedBox& label = atom->boxes[1];
  const PlacedBox& amount = atom->boxes[2];
  // Each text is as wide as its line, the next one after the gap.
  EXPECT_NEAR(label.border.w, lines_of(label)[0].width, 1e-9);
  EXPECT_NEAR(amount.border.x, label.border.x + label.border.w + 6, 1e-9);
  EXPECT_NEAR(amount.border.w, lines_of(amount)[0].width, 1e-9);
  // Baselines are in the container's coordinates and can be compared directly. The 10 pt label has
  // the smaller ascent, so it has to sit lower than the 24 pt amount for them to meet.
  EXPECT_NEAR(lines_of(label)[0].baseline, lines_of(amount)[0].baseline, 1e-9);
  EXPECT_GT(label.border.y, amount.border.y);
  EXPECT_NEAR(atom->boxes[3].border.x, amount.border.x + amount.border.w + 6, 1e-9);
}

TEST(Container, TextWiderThanTheRowWrapsInTheWidthLeft) {
  Fixture f = with_text_container(R"(      - type: container
        box: {direction: row, w: 120}
        items:
          - {type: rect, box: {w: 40, h: 4}}
          - {type: text, text: "one two three four five six seven", style: {fontFamily: Sans}}
)");
  const auto atom = lay(f);
  ASSERT_TRUE(atom);
  EXPECT_TRUE(f.ctx.diagnostics.items.empty()) << texts(f.ctx.diagnostics)[0];
  const PlacedBox& text = atom->boxes[2];
  // The rect keeps its 40, so the text starts at 10 + 40 and gets 120 - 40 = 80.
  EXPECT_NEAR(text.border.x, 50, 1e-9);
  EXPECT_NEAR(text.border.w, 80, 1e-9);
  EXPECT_GT(lines_of(text).size(), 1u);
  // The row is as tall as the wrapped text.
  EXPECT_NEAR(atom->height, text.border.h, 1e-9);
}

TEST(Container, AnAlignedTextNeedsItsLineNotTheRowItWasTriedAt) {
  // The second text is tried at the row's width, where its alignment moves
  // its line; its basis is still only the line, so both grow side by side.
  for (const char* align : {"right", "center"}) {
    // The raw string stops right after `textAlign: `; the alignment and the closing braces of the
    // style and the item are added behind it.
    Fixture f = with_text_container(std::string(R"(      - type: container
        box: {direction: row, w: 300}
        items:
          - {type: text, text: "Date: 2026-12-01", box: {flexGrow: 1}, style: {fontFamily: Sans}}
          - {type: text, text: "Due: 2026-12-31", box: {flexGrow: 1}, style: {fontFamily: Sans, textAlign: )") +
                                    align + "}}\n");
    const auto atom = lay(f);
    ASSERT_TRUE(atom);
    EXPECT_TRUE(f.ctx.diagnostics.items.empty()) << texts(f.ctx.diagnostics)[0];
    const PlacedBox& date = atom->boxes[1];
    const PlacedBox& due = atom->boxes[2];
    // If the offset of the aligned line counted as width, the right-aligned text would claim all
    // 300 pt and squeeze the first one until it wrapped. One line each shows that this does not
    // happen.
    EXPECT_EQ(lines_of(date).size(), 1u) << align;
    EXPECT_EQ(lines_of(due).size(), 1u) << align;
    // The margin of 50 proves that the first text got a real share of the free space, not just its
    // own line.
    EXPECT_GT(date.border.w, lines_of(date)[0].width + 50) << align;
    EXPECT_NEAR(date.border.w + due.border.w, 300, 1e-9) << align;
  }
}

TEST(Container, AnAutoGridColumnFitsItsWidestText) {
  Fixture f = with_text_container(R"(      - type: container
        box: {type: grid, columns: [auto, 1fr], w: 300}
        items:
          - {type: text, text: "Name", style: {fontFamily: Sans}}
          - {type: container, box: {h: 5}}
          - {type: text, text: "Address line", style: {fontFamily: Sans}}
          - {type: container, box: {h: 5}}
)");
  const auto atom = lay(f);
  ASSERT_TRUE(atom);
  EXPECT_TRUE(f.ctx.diagnostics.items.empty()) << texts(f.ctx.diagnostics)[0];
  // Entry 3 is "Address line" and entry 1 is "Name"; the containers between them hold no children
  // and add one entry each.
  const double widest = lines_of(atom->boxes[3])[0].width;
  EXPECT_GT(widest, lines_of(atom->boxes[1])[0].width);
  // Both texts lie in the auto column; the rects fill the rest.
  EXPECT_NEAR(atom->boxes[1].border.w, widest, 1e-9);
  // No column gap is set, so the `1fr` column starts where the auto one ends and gets all that is
  // left of the 300.
  EXPECT_NEAR(atom->boxes[2].border.x, 10 + widest, 1e-9);
  EXPECT_NEAR(atom->boxes[2].border.w, 300 - widest, 1e-9);
}

}  // namespace
}  // namespace vornask::layout
