/*
 * Runs whole templates through the layout entry point and checks what is settled at page level:
 * margins, page size and orientation, the page made for an empty body, and the order of header,
 * body and footer. Each test builds a small YAML template and reads the margins, document, box
 * index and diagnostics of the result. Lengths are in points, and margins are listed top, right,
 * bottom, left.
 */
#include "layout/engine/entry.hpp"

#include <gtest/gtest.h>

#include "support.hpp"

namespace vornask::layout {
namespace {

using testing::Fixture;
using testing::lay_out;
using testing::texts;

// The fixture ends with this call, so tests work only on the returned result.
assemble::LayoutResult laid(std::string yaml, std::string params = "{}") {
  Fixture f({.template_yaml = std::move(yaml), .params_json = std::move(params)});
  return lay_out(f);
}

constexpr std::string_view empty_flow = "sections:\n  body: {type: flow}\n";

// Each axis is judged by its own sum: 300 + 300 exceeds 595.28 and 500 + 400 exceeds 841.89. In
// the second template only left and right are too large, so top and bottom keep their 25.
TEST(Entry, MarginPairsThatConsumeThePageAreZeroed) {
  const auto both = laid("page: {margin: {top: 500, right: 300, bottom: 400, left: 300}}\n" + std::string(empty_flow));
  EXPECT_EQ(both.margins, (std::array<double, 4>{0, 0, 0, 0}));
  EXPECT_EQ(texts(both.diagnostics),
            (std::vector<std::string>{
                "page_margin_too_large: left+right page margins (300pt + 300pt) consume the page width 595.28pt; using 0",
                "page_margin_too_large: top+bottom page margins (500pt + 400pt) consume the page height 841.89pt; "
                "using 0"}));
  const auto& d = both.diagnostics.items[0];
  // Page margins belong to no item, so the diagnostic has no path.
  EXPECT_FALSE(d.path);
  EXPECT_EQ(d.args.at("axis"), diagnostics::ArgValue("left+right"));
  EXPECT_EQ(d.args.at("a"), diagnostics::ArgValue::number(300));
  EXPECT_EQ(d.args.at("b"), diagnostics::ArgValue::number(300));
  EXPECT_EQ(d.args.at("dimension"), diagnostics::ArgValue("width"));
  EXPECT_EQ(d.args.at("total"), diagnostics::ArgValue::number(595.28));

  const auto sides = laid("page: {margin: {top: 25, right: 300, bottom: 25, left: 300}}\n" + std::string(empty_flow));
  EXPECT_EQ(sides.margins, (std::array<double, 4>{25, 0, 25, 0}));
  EXPECT_EQ(sides.diagnostics.items.size(), 1u);
}

// Percentages use the page width on all four sides, so 10% gives 59.528 for top and bottom as
// well. With a root font size of 12, 2rem is 24 and 1em is 12. A side left out of a given margin
// is 0, not the 25 used when the template has no margin at all.
TEST(Entry, MarginsResolveAgainstThePageWidthAndTheRootStyle) {
  const auto percent = laid("page: {margin: {top: 10%, right: 10%, bottom: 10%, left: 10%}}\n" + std::string(empty_flow));
  for (const double m : percent.margins) EXPECT_DOUBLE_EQ(m, 59.528);
  const auto rem = laid("defaults: {style: {fontSize: 12}}\npage: {margin: {top: 2rem, left: 1em, right: 2mm}}\n" +
                        std::string(empty_flow));
  EXPECT_DOUBLE_EQ(rem.margins[0], 24);
  EXPECT_DOUBLE_EQ(rem.margins[1], 2 * 72 / 25.4);
  EXPECT_EQ(rem.margins[2], 0);
  EXPECT_DOUBLE_EQ(rem.margins[3], 12);
  EXPECT_TRUE(rem.diagnostics.items.empty());
}

// For a named size, landscape swaps the sides, so A4 becomes 841.89 wide. A custom size keeps its
// width and height as written, here about 283.46 by 425.20.
TEST(Entry, LandscapeIsIgnoredForACustomSize) {
  const auto custom = laid("page: {size: {w: 100mm, h: 150mm}, orientation: landscape}\n" + std::string(empty_flow));
  EXPECT_EQ(texts(custom.diagnostics),
            (std::vector<std::string>{"orientation_ignored: `orientation: landscape` is ignored for a custom page "
                                      "size; express the orientation in the dimensions instead"}));
  EXPECT_DOUBLE_EQ(custom.document.page_width, 100 * 72 / 25.4);
  EXPECT_DOUBLE_EQ(custom.document.page_height, 150 * 72 / 25.4);
  const auto named = laid("page: {size: A4, orientation: landscape}\n" + std::string(empty_flow));
  EXPECT_TRUE(named.diagnostics.items.empty());
  EXPECT_EQ(named.document.page_width, 841.89);
}

// The box index keeps an empty list for the empty page, so it stays parallel to the document's
// pages. The whole JSON text is compared, so a change in key order, number format or default
// margin fails here.
TEST(Entry, AnEmptyBodyIsOneEmptyPage) {
  const auto flow = laid(std::string(empty_flow));
  EXPECT_EQ(testing::layout_json(flow), R"({
  "document": {
    "page_width": 595.28,
    "page_height": 841.89,
    "pages": [
      {
        "items": []
      }
    ],
    "metadata": {
      "title": "Vornask Document"
    }
  },
  "boxes": {
    "pages": [
      []
    ]
  },
  "margin": [
    25.0,
    25.0,
    25.0,
    25.0
  ]
})");
  const auto absolute = laid("sections:\n  body: {type: absolute}\n");
  EXPECT_EQ(absolute.document.pages.size(), 1u);
  EXPECT_EQ(absolute.boxes.pages.size(), 1u);
}

// Paths and tops of a page's box-index entries.
std::vector<std::pair<std::string, double>> tops(const assemble::LayoutResult& r, std::size_t page) {
  // The at() call throws if the page does not exist, instead of reading past the end.
  std::vector<std::pair<std::string, double>> out;
  for (const auto& b : r.boxes.pages.at(page)) out.emplace_back(b.path, b.border.y);
  return out;
}

// Under the top margin of 20 the body has 821.89 of height, too little for two items of 700, so
// there are two pages. The header and footer repeat on both, while the body path carries the index
// of the item on that page.
TEST(Entry, HeaderBodyFooterInPaintOrderMovedDownByTheTopMargin) {
  const auto r = laid(R"(page: {margin: {top: 20, right: 0, bottom: 0, left: 0}}
sections:
  header: {items: [{type: rect, style: {backgroundColor: '#cccccc'}, box: {w: 10, h: 10}}]}
  body: {type: flow, items: [{type: rect, style: {backgroundColor: '#cccccc'}, box: {w: 10, h: 700}}, {type: rect, style: {backgroundColor: '#cccccc'}, box: {w: 10, h: 700}}]}
  footer: {items: [{type: rect, style: {backgroundColor: '#cccccc'}, box: {y: 800, w: 10, h: 10}}]}
)");
  ASSERT_EQ(r.document.pages.size(), 2u);
  for (std::size_t p = 0; p < 2; ++p) {
    EXPECT_EQ(tops(r, p), (std::vector<std::pair<std::string, double>>{{"sections.header.items[0]", 20},
                                                                       {"sections.body.items[" + std::to_string(p) + "]", 20},
                                                                       {"sections.footer.items[0]", 820}}));
    ASSERT_EQ(r.document.pages[p].items.size(), 3u);
    // The drawn shape moves by the margin just like its box entry: 800 + 20 = 820.
    EXPECT_EQ(std::get<layout_tree::RectShape>(r.document.pages[p].items[2].v).y, 820);
  }
}

}  // namespace
}  // namespace vornask::layout
