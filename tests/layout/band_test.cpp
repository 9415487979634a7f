/*
 * Lays out small YAML templates and checks what header and footer bands and an absolute body leave
 * on the pages. The helpers wrap YAML fragments into a template and return the whole layout
 * result, which the tests read from two sides: `boxes` lists placed items by path, hidden ones
 * included, while `document` holds what is painted, so a hidden item counts only in the first.
 * Positions are in points from the sheet's top left corner, with margins of 25. Warnings are
 * compared as complete lists, so an extra one fails too. The page number formatter is called
 * directly, without a layout.
 */
#include <gtest/gtest.h>

#include "layout/engine/sheet.hpp"
#include "support.hpp"

namespace vornask::layout {
namespace {

using testing::Fixture;
using testing::lay_out;
using testing::texts;

// Three pages of body, and the bands given.
assemble::LayoutResult three_pages(std::string bands) {
  // `bands` is pasted in as raw YAML ahead of the body, so it has to be indented by two spaces and
  // end in a line feed. The page has 841.89 - 50 = 791.89 pt of content height; two rects of 700
  // do not fit in that, so each takes a page of its own.
  Fixture f({.template_yaml = "sections:\n" + bands +
                              "  body:\n    type: flow\n    items:\n"
                              "      - {type: rect, style: {backgroundColor: '#cccccc'}, box: {w: 10, h: 700}}\n"
                              "      - {type: rect, style: {backgroundColor: '#cccccc'}, box: {w: 10, h: 700}}\n"
                              "      - {type: rect, style: {backgroundColor: '#cccccc'}, box: {w: 10, h: 700}}\n"});
  return lay_out(f);
}

// Per page, the number of entries of the footer.
std::vector<std::size_t> footer_entries(const assemble::LayoutResult& r) {
  std::vector<std::size_t> out;
  for (const auto& page : r.boxes.pages) {
    // A page without a footer adds a 0 rather than nothing, so comparing the whole vector checks
    // the number of pages as well.
    out.push_back(static_cast<std::size_t>(std::count_if(
        page.begin(), page.end(), [](const PlacedBox& b) { return b.path.starts_with("sections.footer"); })));
  }
  return out;
}

TEST(Bands, RepeatChoosesThePages) {
  const std::vector<std::pair<std::string, std::vector<std::size_t>>> cases = {
      {"", {1, 1, 1}},
      {"repeat: every_page, ", {1, 1, 1}},
      {"repeat: first_page, ", {1, 0, 0}},
      {"repeat: except_first_page, ", {0, 1, 1}},
      {"repeat: last_page, ", {0, 0, 1}},
  };
  for (const auto& [repeat, want] : cases) {
    // `repeat` lands inside a flow mapping, which is why the cases carry their own trailing comma;
    // the empty case leaves the key out and shows that the default is every page.
    const auto r = three_pages("  footer: {" + repeat + "items: [{type: rect, style: {backgroundColor: '#cccccc'}, box: {y: 780, w: 10, h: 10}}]}\n");
    EXPECT_EQ(footer_entries(r), want) << repeat;
    // Footer entries follow the body's in the page's list, so the last entry tells whether page
    // one got the footer.
    EXPECT_EQ(r.boxes.pages[0].back().path, want[0] ? "sections.footer.items[0]" : "sections.body.items[0]");
  }
}

TEST(Bands, MisplacedKindsWarnOncePerItemPath) {
  const auto r = three_pages(
      "  header:\n    items:\n"
      "      - {type: rect, style: {backgroundColor: '#cccccc'}, box: {w: 1, h: 1}, visible: {key: gone, collapse: true}}\n"
      "      - {type: repeat, data: {key: rows}, cell: {items: []}}\n"
      "      - {type: repeat_flow, data: {key: rows}, item: {items: []}}\n"
      "      - {type: page_break}\n");
  EXPECT_EQ(texts(r.diagnostics),
            (std::vector<std::string>{
                "repeat_in_band: repeat items are not supported in header/footer bands; item skipped (at "
                "sections.header.items[1])",
                "repeat_flow_in_band: repeat_flow items are not supported in header/footer bands; item skipped (at "
                "sections.header.items[2])",
                "page_break_in_band: page_break items require a flow body; item skipped (at sections.header.items[3])",
            }));
  // What is left is the body's rect: a collapsed item leaves no entry at all, unlike the merely
  // hidden one in the next test.
  for (const auto& page : r.boxes.pages) EXPECT_EQ(page.size(), 1u);
}

TEST(Bands, ItemsSitAtTheirOwnYAndBlankOnesAreHidden) {
  const auto r = three_pages(
      "  header:\n    height: 5\n    items:\n"
      "      - {type: rect, style: {backgroundColor: '#cccccc'}, box: {y: -20, w: 10, h: 30}}\n"
      "      - {type: rect, style: {backgroundColor: '#cccccc'}, box: {w: 10, h: 10}, visible: {key: gone}}\n");
  ASSERT_EQ(r.boxes.pages[2].size(), 3u);
  const auto& page = r.boxes.pages[2];
  // 25 - 20: a negative y is measured from the band's top and is not held inside the band.
  EXPECT_EQ(page[0].border.y, 5);  // into the top margin
  // Without a y the item starts at the band's top; band items do not stack below one another.
  EXPECT_EQ(page[1].border.y, 25);
  EXPECT_TRUE(page[1].hidden);
  EXPECT_EQ(page[2].path, "sections.body.items[2]");
  // Three entries but two painted items: the hidden rect keeps its box and draws nothing.
  EXPECT_EQ(r.document.pages[2].items.size(), 2u);
}

assemble::LayoutResult absolute(std::string items) { return testing::lay_out_body("absolute", items); }

TEST(AbsoluteBody, OnePageOfItemsAtTheirOwnPositions) {
  const auto r = absolute(
      "      - {type: rect, style: {backgroundColor: '#cccccc'}, box: {x: 10, y: 700, w: 10, h: 500}}\n"
      "      - {type: rect, style: {backgroundColor: '#cccccc'}, box: {y: 10%, w: 10, h: 10}}\n"
      "      - {type: page_break}\n"
      "      - {type: repeat, data: {key: rows}, cell: {items: []}}\n"
      "      - {type: repeat_flow, data: {key: rows}, item: {items: []}}\n"
      "      - {type: page_number}\n"
      "      - {type: rect, style: {backgroundColor: '#cccccc'}, box: {w: 10, h: 10}, visible: {key: gone}}\n"
      "      - {type: rect, style: {backgroundColor: '#cccccc'}, box: {w: 10, h: 10}, visible: {key: gone, collapse: true}}\n");
  ASSERT_EQ(r.document.pages.size(), 1u);
  // The list has no entry for the first rect, although it ends at 725 + 500 = 1225, far below the
  // sheet's 841.89.
  EXPECT_EQ(texts(r.diagnostics),
            (std::vector<std::string>{
                "page_break_in_absolute_body: page_break items require a flow body; item skipped (at "
                "sections.body.items[2])",
                "repeat_in_absolute_body: repeat items require a flow body; item skipped (at sections.body.items[3])",
                "repeat_flow_in_absolute_body: repeat_flow items require a flow body; item skipped (at "
                "sections.body.items[4])",
                "page_number_in_body: page_number items are only supported in header/footer bands (at "
                "sections.body.items[5])",
            }));
  const auto& boxes = r.boxes.pages[0];
  // Items 0, 1 and 6. The four misplaced kinds and the collapsed rect leave no entry.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].border.y, 725);  // runs off the page, on the one page
  EXPECT_EQ(boxes[0].border.x, 35);
  // A y in percent is taken of the content height between the margins, not of the sheet: 25 +
  // 79.189 = 104.189.
  EXPECT_DOUBLE_EQ(boxes[1].border.y, 25 + 0.1 * (841.89 - 50));
  EXPECT_TRUE(boxes[2].hidden);
  EXPECT_EQ(boxes[2].path, "sections.body.items[6]");
  EXPECT_EQ(r.document.pages[0].items.size(), 2u);
}

TEST(AbsoluteBody, SheetOverflowPastThePaper) {
  // The margin box starts at 25 and the sheet ends at 595.28.
  for (const auto& [w, warns] : std::vector<std::pair<std::string, bool>>{{"570.33", false}, {"570.34", true}}) {
    const auto r = absolute("      - {type: rect, style: {backgroundColor: '#cccccc'}, box: {w: " + w + ", h: 10}}\n");
    ASSERT_EQ(r.diagnostics.items.size(), warns ? 1u : 0u) << w;
    if (warns) {
      EXPECT_EQ(texts(r.diagnostics)[0],
                "sheet_overflow: item reaches 0.06pt past the right edge of the sheet and renders off-paper (at "
                "sections.body.items[0])");
    }
  }
}

TEST(PageNumberText, PlaceholdersAndLiterals) {
  EXPECT_EQ(page_number_text("{page} / {pages}", 2, 5), "2 / 5");
  EXPECT_EQ(page_number_text("Page {page} of {pages}", 2, 5), "Page 2 of 5");
  // Page 7 of 10 gives "10", "7", "7": `{page}` must not match the start of `{pages}`, and a
  // placeholder may occur more than once.
  EXPECT_EQ(page_number_text("{pages}{page}{page}", 7, 10), "1077");
  // Names are case-sensitive, and a brace that is never closed stays as written.
  EXPECT_EQ(page_number_text("{PAGE} {page", 1, 1), "{PAGE} {page");
  EXPECT_EQ(page_number_text("-", 1, 1), "-");
}

}  // namespace
}  // namespace vornask::layout
