/*
 * Checks how body items with a `visible` predicate are laid out. hidden() writes three rectangles
 * with the predicate on the middle one, shown() lays such text out and reduces the result to a
 * Shown, and most tests compare that summary. The last test uses hand-made page vectors instead:
 * it takes a mark with draw_mark, adds content as a drawn item would, and passes the mark to
 * blank_since. The mark has to be taken before the content is added, since it divides what stays
 * from what is blanked.
 */
#include "layout/engine/visibility.hpp"

#include <gtest/gtest.h>

#include "support.hpp"

namespace vornask::layout {
namespace {

using testing::texts;

struct Shown {
  std::size_t pages = 0;
  std::vector<std::tuple<std::string, double, bool>> boxes;  // path, top, hidden (first page)
  std::size_t drawn = 0;                                     // layout items on the first page
  std::vector<std::string> warnings;
};

// Boxes and the drawn count come from page 0, so the layout must yield at least one page; the page
// count and the warnings cover the whole run. The default params are an empty object, which is how
// a test asks for a missing key.
Shown shown(std::string body_items, std::string params = "{}") {
  const auto r = testing::lay_out_body("flow", body_items, params);
  Shown out{.pages = r.document.pages.size(), .boxes = {}, .drawn = r.document.pages[0].items.size(), .warnings = texts(r.diagnostics)};
  for (const auto& b : r.boxes.pages[0]) out.boxes.emplace_back(b.path, b.border.y, b.hidden);
  return out;
}

constexpr std::string_view tall = "      - {type: rect, style: {backgroundColor: '#cccccc'}, box: {w: 10, h: 100}}\n";
constexpr std::string_view last = "      - {type: rect, style: {backgroundColor: '#cccccc'}, box: {w: 10, h: 10}}\n";

// The predicate is pasted as it stands into the item text. The middle height of 50 shows up in the
// top of the last box, which tells whether the space was kept.
std::string hidden(std::string_view visible) {
  return std::string(tall) + "      - {type: rect, style: {backgroundColor: '#cccccc'}, box: {w: 10, h: 50}, visible: " + std::string(visible) + "}\n" +
         std::string(last);
}

TEST(Visibility, BlankKeepsItsSpaceCollapseGivesItUp) {
  const auto blank = shown(hidden("{key: paid}"), R"({"paid": false})");
  // Tops add up from 25: 25 + 100 = 125, then 125 + 50 = 175. The blank item keeps a box flagged
  // hidden but adds no layout item, hence two drawn.
  EXPECT_EQ(blank.boxes, (std::vector<std::tuple<std::string, double, bool>>{{"sections.body.items[0]", 25, false},
                                                                              {"sections.body.items[1]", 125, true},
                                                                              {"sections.body.items[2]", 175, false}}));
  EXPECT_EQ(blank.drawn, 2u);
  EXPECT_TRUE(blank.warnings.empty());
  EXPECT_EQ(shown(hidden("{key: paid}")).boxes, blank.boxes);  // a missing key hides too

  // With collapse the box itself is gone and the last item moves up from 175 to 125. Its path
  // stays items[2], because paths follow the written index.
  const auto collapsed = shown(hidden("{key: paid, collapse: true}"), R"({"paid": false})");
  EXPECT_EQ(collapsed.boxes, (std::vector<std::tuple<std::string, double, bool>>{
                                 {"sections.body.items[0]", 25, false}, {"sections.body.items[2]", 125, false}}));

  const auto visible = shown(hidden("{key: paid}"), R"({"paid": true})");
  EXPECT_EQ(std::get<2>(visible.boxes[1]), false);
  EXPECT_EQ(visible.drawn, 3u);
}

TEST(Visibility, PredicateWarningsCarryTheItemPath) {
  struct Case {
    std::string visible, params;
    std::vector<std::string> warnings;
  };
  // A list value is not a type mismatch, whether it is empty or holds `done`, so those two cases
  // expect no warning.
  const std::vector<Case> cases = {
      {"{key: state, equals: done}", R"({"state": 3})",
       {"visible_type_mismatch: `state` value type differs from `equals`; item not shown (at "
        "sections.body.items[1])"}},
      {"{key: state}", R"({"state": "done"})",
       {"visible_value_not_bool: `state` is not a boolean; item not shown (at sections.body.items[1])"}},
      {"{key: state, equals: done}", R"({"state": []})", {}},
      {"{key: state, equals: done}", R"({"state": ["draft", "done"]})", {}},
  };
  for (const auto& c : cases) {
    const auto r = shown(hidden(c.visible), c.params);
    EXPECT_EQ(r.warnings, c.warnings) << c.visible << " " << c.params;
    EXPECT_EQ(std::get<1>(r.boxes.back()), 175) << c.visible << " " << c.params;  // shown or blank: the space stays
  }
}

TEST(Visibility, AHiddenPageBreakNeverBreaks) {
  for (const char* collapse : {"false", "true"}) {
    const auto r = shown(std::string(last) + "      - {type: page_break, visible: {key: no, collapse: " + collapse +
                         "}}\n" + std::string(last));
    EXPECT_EQ(r.pages, 1u) << collapse;
    // A hidden break leaves no box even with collapse false, unlike a blank rectangle, so just the
    // two rectangles are counted.
    EXPECT_EQ(r.boxes.size(), 2u);
  }
  EXPECT_EQ(shown(std::string(last) + "      - {type: page_break, visible: {key: yes}}\n" + std::string(last),
                  R"({"yes": true})")
                .pages,
            2u);
}

TEST(Visibility, BlankingSpansThePagesTheItemStarted) {
  std::vector<PageBuild> pages(1);
  pages[0].items.resize(2);
  pages[0].boxes.resize(2);
  pages[0].boxes[1].linked = true;
  std::vector<PendingAnchor> anchors(3);
  // The 1 is the number of anchors that exist at this point: anchors[0] stays as it was, while
  // anchors[1] and anchors[2] are blanked below.
  const BlankMark mark = draw_mark(pages, 1);
  pages[0].items.resize(4);
  pages[0].boxes.resize(3, PlacedBox{.linked = true});
  pages.emplace_back();
  pages[1].items.resize(2);
  pages[1].boxes.resize(1, PlacedBox{.linked = true});
  blank_since(pages, mark, anchors);
  // Items past the mark are removed, but boxes past it stay, hidden and without their link. Page 1
  // did not exist at the mark, so its whole content counts as new.
  EXPECT_EQ(pages[0].items.size(), 2u);
  EXPECT_FALSE(pages[0].boxes[1].hidden);
  EXPECT_TRUE(pages[0].boxes[1].linked);
  EXPECT_TRUE(pages[0].boxes[2].hidden);
  EXPECT_FALSE(pages[0].boxes[2].linked);
  EXPECT_TRUE(pages[1].items.empty());
  EXPECT_TRUE(pages[1].boxes[0].hidden && !pages[1].boxes[0].linked);
  EXPECT_FALSE(anchors[0].blank);
  EXPECT_TRUE(anchors[1].blank && anchors[2].blank);
}

}  // namespace
}  // namespace vornask::layout
