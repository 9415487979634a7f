/*
 * Checks how text flows over pages: where lines or columns are cut, what each fragment repeats,
 * and how ruby readings, character grids and page numbers follow. Templates are laid out with test
 * fonts, and the tests compare line counts and positions with the room on the page. Most expected
 * numbers rest on a line advance of 14 pt and a region of 545.28 by 791.89 pt inside the default
 * margins. One helper, fragment_lines, is also tested directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "layout/engine/flow_text.hpp"
#include "support.hpp"

namespace vornask::layout {
namespace {

using layout_tree::RectShape;
using layout_tree::TextBlock;
using testing::Fixture;
using testing::lay_out;
using testing::texts;

// A4 with its 25 pt margins: the flow region is 791.89 pt tall.
assemble::LayoutResult laid_text(std::string sections) {
  // Text can't be laid out without fonts, so the fixture gets the test fonts here.
  Fixture f({.template_yaml = "sections:\n" + sections, .fonts = testing::test_fonts()});
  return lay_out(f);
}

// `n` lines of one character each, the lines in `at` written as given.
std::string lines(std::size_t n, std::map<std::size_t, std::string> at = {}) {
  // The separator is a backslash followed by n, which YAML turns into a line break only inside
  // double quotes. Callers therefore wrap the result in double quotes.
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    if (i) out += "\\n";
    out += at.contains(i) ? at[i] : "字";
  }
  return out;
}

// The keys land inside a one-line YAML mapping, so they must be separated by commas and must not
// contain raw line breaks.
std::string text_body(const std::string& keys) {
  return "  body:\n    type: flow\n    items:\n      - {type: text, " + keys + "}\n";
}

// The returned pointers refer to blocks inside r, so the result must outlive them.
std::vector<const TextBlock*> blocks_on(const assemble::LayoutResult& r, std::size_t page) {
  std::vector<const TextBlock*> out;
  for (const auto& item : r.document.pages.at(page).items) {
    if (const auto* b = std::get_if<TextBlock>(&item.v)) out.push_back(b);
  }
  return out;
}

// A 57th line would need 798 pt and no longer fit, so 140 lines split into 56, 56 and 28. Each
// fragment gets its own box entry under the same item path, with a height that covers just its own
// lines.
TEST(FlowText, ATallTextIsCutBetweenLinesOverThreePages) {
  const auto r = laid_text(text_body("text: \"" + lines(140) + "\""));
  ASSERT_EQ(r.document.pages.size(), 3u);
  EXPECT_EQ(texts(r.diagnostics), std::vector<std::string>{});
  const std::size_t want_lines[] = {56, 56, 28};  // 56 lines of 14 pt fill 784 of 791.89 pt
  const double first_y = blocks_on(r, 0).at(0)->lines.at(0).y;
  for (std::size_t p = 0; p < 3; ++p) {
    const auto blocks = blocks_on(r, p);
    ASSERT_EQ(blocks.size(), 1u) << p;
    ASSERT_EQ(blocks[0]->lines.size(), want_lines[p]) << p;
    EXPECT_EQ(blocks[0]->lines[0].y, first_y) << p;  // every fragment starts at the top
    ASSERT_EQ(r.boxes.pages[p].size(), 1u);
    const PlacedBox& entry = r.boxes.pages[p][0];
    EXPECT_EQ(entry.path, "sections.body.items[0]");
    EXPECT_EQ(entry.border.y, 25);
    EXPECT_DOUBLE_EQ(entry.border.h, 14.0 * static_cast<double>(want_lines[p]));
    const auto& metrics = std::get<std::vector<layout_tree::LineMetric>>(*entry.text);
    ASSERT_EQ(metrics.size(), want_lines[p]);
  }
  // Line metrics are placed anew for each fragment, so the first baseline on page two equals the
  // one on page one.
  EXPECT_NEAR(std::get<std::vector<layout_tree::LineMetric>>(*r.boxes.pages[1][0].text)[0].baseline,
              std::get<std::vector<layout_tree::LineMetric>>(*r.boxes.pages[0][0].text)[0].baseline, 1e-9);
}

// Margins and padding are taken off on every page: 791.89 - 17 = 774.89 leaves room for 55 lines,
// so 140 lines split into 55, 55 and 30. The border starts at 25 + 3 = 28 and the content at 33.
// The background is as tall as its fragment, 780 pt on the first two pages and 430 on the last.
TEST(FlowText, EveryFragmentRepeatsMarginsPaddingAndDecoration) {
  const auto r = laid_text(text_body("text: \"" + lines(140) +
                                     "\", box: {padding: 5, margin: {top: 3, bottom: 4}},"
                                     " style: {backgroundColor: '#eeeeee'}"));
  ASSERT_EQ(r.document.pages.size(), 3u);
  // (791.89 - 3 - 5 - 5 - 4) / 14 leaves room for 55 lines.
  const std::size_t want_lines[] = {55, 55, 30};
  for (std::size_t p = 0; p < 3; ++p) {
    const auto blocks = blocks_on(r, p);
    ASSERT_EQ(blocks.size(), 1u) << p;
    EXPECT_EQ(blocks[0]->lines.size(), want_lines[p]) << p;
    const double frame = 10 + 14.0 * static_cast<double>(want_lines[p]);
    const PlacedBox& entry = r.boxes.pages[p].at(0);
    EXPECT_EQ(entry.border.y, 28) << p;
    EXPECT_DOUBLE_EQ(entry.border.h, frame) << p;
    EXPECT_DOUBLE_EQ(entry.content.y, 33) << p;
    // The background comes first in the item list so that the text is painted over it.
    const auto* background = std::get_if<RectShape>(&r.document.pages[p].items.at(0).v);
    ASSERT_NE(background, nullptr) << p;
    EXPECT_EQ(background->y, 28) << p;
    EXPECT_DOUBLE_EQ(background->h, frame) << p;
    EXPECT_DOUBLE_EQ(blocks[0]->lines[0].y, blocks_on(r, 0)[0]->lines[0].y) << p;
  }
}

// Ten lines need only 140 pt, but the set height of 800 makes the item too tall for the region. A
// fixed height rules out cutting, so all lines stay in one block that overruns the page.
TEST(FlowText, ATextWithAHeightIsPlacedWhole) {
  const auto r = laid_text(text_body("text: \"" + lines(10) + "\", box: {h: 800}"));
  ASSERT_EQ(r.document.pages.size(), 1u);
  EXPECT_EQ(texts(r.diagnostics),
            (std::vector<std::string>{"section_overflow: item is taller than the flow region and will overflow the "
                                      "page (at sections.body.items[0])"}));
  EXPECT_EQ(blocks_on(r, 0).at(0)->lines.size(), 10u);
}

TEST(FlowText, RubyGoesWithItsBaseLine) {
  const auto r = laid_text(text_body("text: \"" + lines(140, {{60, "東京"}, {130, "大阪"}}) +
                                     "\", ruby: [{base: 東京, text: とうきょう}, {base: 大阪, text: おおさか}]"));
  ASSERT_EQ(r.document.pages.size(), 3u);
  EXPECT_EQ(blocks_on(r, 0).size(), 1u);
  const struct {
    std::size_t page, line;  // of the base in its fragment
    const char* reading;
  } want[] = {{1, 60 - 56, "とうきょう"}, {2, 130 - 112, "おおさか"}};
  for (const auto& w : want) {
    const auto blocks = blocks_on(r, w.page);
    ASSERT_EQ(blocks.size(), 2u) << w.reading;
    EXPECT_EQ(blocks[1]->lines.at(0).text, w.reading);
    // On top of its base line's em box, as before the cut.
    const auto& metrics = std::get<std::vector<layout_tree::LineMetric>>(*r.boxes.pages[w.page].at(0).text);
    EXPECT_DOUBLE_EQ(blocks[1]->lines[0].y + blocks[1]->style->font_size, metrics.at(w.line).em_top) << w.reading;
  }
}

// In vertical text the region's width limits a fragment, not its height. 38 columns take 532 pt
// and a 39th would need 546, so 100 columns split into 38, 38 and 24.
TEST(FlowText, VerticalColumnsGoOnAsWideAsTheRegionPerPage) {
  // 100 one-character columns of 14 pt; 545.28 pt hold 38 of them.
  const auto r = laid_text(text_body("text: \"" + lines(100) + "\", style: {writingMode: vertical_rl}"));
  ASSERT_EQ(r.document.pages.size(), 3u);
  EXPECT_EQ(texts(r.diagnostics), std::vector<std::string>{});
  const std::size_t want_columns[] = {38, 38, 24};
  const double first_x = blocks_on(r, 0).at(0)->lines.at(0).x;
  for (std::size_t p = 0; p < 3; ++p) {
    const auto blocks = blocks_on(r, p);
    ASSERT_EQ(blocks.size(), 1u) << p;
    EXPECT_EQ(blocks[0]->lines.size(), want_columns[p]) << p;
    EXPECT_EQ(blocks[0]->lines[0].x, first_x) << p;  // the first column of each page stands at the right
  }
}

// A sheet holds 1 × 2 characters, so three characters need two sheets. Small sheets stack without
// a gap, the second starting right below the first. With cells of 300 the two don't fit together,
// and the second moves whole to a new page.
TEST(FlowText, CharacterGridSheetsStackAndBreakLikeAtoms) {
  const struct {
    int cell;           // of the two-line, one-character-wide grid
    std::size_t pages;  // for its two sheets
  } cases[] = {{10, 1}, {300, 2}};
  for (const auto& c : cases) {
    const auto r = laid_text("  body:\n    type: flow\n    items:\n      - {type: char_grid, text: あいう, grid: "
                             "{charsPerLine: 1, lines: 2, cellSize: " + std::to_string(c.cell) + "}}\n");
    ASSERT_EQ(r.document.pages.size(), c.pages) << c.cell;
    EXPECT_EQ(texts(r.diagnostics), std::vector<std::string>{});
    std::vector<layout_tree::BoxRect> sheets;
    for (const auto& page : r.boxes.pages) {
      for (const auto& b : page) sheets.push_back(b.border);
    }
    ASSERT_EQ(sheets.size(), 2u) << c.cell;
    EXPECT_EQ(sheets[0].y, 25);
    EXPECT_EQ(sheets[1].y, c.pages == 1 ? 25 + sheets[0].h : 25) << c.cell;
  }
}

// All sheets come from one item, so reaching the cap gives one diagnostic with that item's path,
// not one for each of the 100 sheets left over.
TEST(FlowText, CharacterGridSheetsStopAtThePageCap) {
  // 1,200 characters two to a page-sized sheet would need 600 pages.
  std::string text;
  for (int i = 0; i < 1200; ++i) text += "字";
  const auto r = laid_text("  body:\n    type: flow\n    items:\n      - {type: char_grid, text: " + text +
                           ", grid: {charsPerLine: 1, lines: 2, cellSize: 300}}\n");
  EXPECT_EQ(r.document.pages.size(), 500u);
  EXPECT_EQ(texts(r.diagnostics), std::vector<std::string>{
                                      "page_overflow: layout exceeded 500 pages; output truncated (at "
                                      "sections.body.items[0])"});
}

// Converting NaN, an infinity or an oversized double to an integer is undefined in C++, so the
// value has to be limited to 1 through the line count first. Fractions round down, so 2.7 gives 2,
// while 0.99 still gives 1 so that a fragment is not left empty.
TEST(FlowText, TheFitBecomesALineCountOnlyOnceClamped) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const struct {
    double fit;
    std::size_t want;
  } cases[] = {{std::nan(""), 1}, {-inf, 1}, {0.99, 1}, {1, 1}, {2.7, 2}, {9, 9}, {10, 9}, {1e300, 9}, {inf, 9}};
  for (const auto& c : cases) EXPECT_EQ(fragment_lines(c.fit, 9), c.want) << c.fit;
}

// 70 lines fill one page with 56 and leave 14 for a second. The first footer already shows the
// total of 2, so the bands need the finished page count of the body.
TEST(Bands, PageNumbersCountThePagesOfTheDocument) {
  // The format argument is spliced into the item's mapping, so it must be empty or begin with a
  // comma.
  const auto footer_text = [](const std::string& format) {
    const auto r = laid_text("  footer: {items: [{type: page_number, box: {y: 780}" + format + "}]}\n" +
                             text_body("text: \"" + lines(70) + "\""));
    std::vector<std::string> out;
    for (std::size_t p = 0; p < r.document.pages.size(); ++p) {
      out.push_back(blocks_on(r, p).back()->lines.at(0).text);  // the footer paints last
      EXPECT_EQ(r.boxes.pages[p].back().path, "sections.footer.items[0]");
      // The footer item's y of 780 counts from the top margin of 25, which puts it at 805 on the
      // page.
      EXPECT_EQ(r.boxes.pages[p].back().border.y, 805);
    }
    return out;
  };
  EXPECT_EQ(footer_text(""), (std::vector<std::string>{"1 / 2", "2 / 2"}));
  EXPECT_EQ(footer_text(", format: 'Page {page} of {pages}'"), (std::vector<std::string>{"Page 1 of 2", "Page 2 of 2"}));
}

}  // namespace
}  // namespace vornask::layout
