#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "support.hpp"

namespace vornask::layout {
namespace {

using layout_tree::LineShape;
using testing::Fixture;
using testing::lay_out;
using testing::texts;

TEST(ArrayElements, TheBoundArrayOrADiagnostic) {
  const struct {
    const char* key;
    const char* label;
    std::optional<std::size_t> count;
    std::vector<std::string> diagnostics;
  } cases[] = {
      {"cards", "repeat", 2, {}},
      {"order.lines", "table", 1, {}},
      {"empty", "repeat_flow", 0, {}},
      {"absent", "repeat", std::nullopt, {"missing_data: params do not contain repeat data `absent`"}},
      {"order.none", "repeat_flow", std::nullopt,
       {"missing_data: params do not contain repeat_flow data `order.none`"}},
      {"name", "table", std::nullopt, {"not_an_array: `name` is not an array"}},
      {"order", "repeat", std::nullopt, {"not_an_array: `order` is not an array"}},
  };
  for (const auto& c : cases) {
    Fixture f({.params_json = R"({"cards": [{"name": "a"}, {"name": "b"}], "empty": [], "name": "x",
                                  "order": {"lines": [1]}})"});
    const auto elements = f.ctx.array_elements(c.key, c.label);
    EXPECT_EQ(elements.has_value(), c.count.has_value()) << c.key;
    if (elements && c.count) {
      EXPECT_EQ(elements->size(), *c.count) << c.key;
    }
    EXPECT_EQ(texts(f.ctx.diagnostics), c.diagnostics) << c.key;
    // Something that is not an array refuses the document; a missing key warns.
    EXPECT_EQ(f.ctx.diagnostics.has_errors(), !c.diagnostics.empty() && c.diagnostics[0].starts_with("not_an"));
  }
}

// A 220 x 220 pt sheet with 10 pt margins: a 200 x 200 flow at (10, 10).
std::string sheet(std::string_view items, std::string_view page = "{size: {w: 220, h: 220}, margin: 10}") {
  return "page: " + std::string(page) + "\nsections:\n  body:\n    type: flow\n    items:\n" + std::string(items);
}

std::string cards(std::size_t n) {
  std::string json = R"({"cards": [)";
  for (std::size_t i = 0; i < n; ++i) json += (i ? ", " : "") + ("{\"name\": \"card " + std::to_string(i) + "\"}");
  return json + "]}";
}

// The template laid out with the params, and the test fonts when asked.
assemble::LayoutResult lay(const std::string& template_yaml, std::string params = "{}", bool fonts = false) {
  Fixture f({.template_yaml = template_yaml,
             .params_json = std::move(params),
             .fonts = fonts ? testing::test_fonts() : text::FontStore{}});
  return lay_out(f);
}

struct Corner {
  double x = 0, y = 0;
  friend bool operator==(const Corner&, const Corner&) = default;
};

// The top-left corners of the cells on every page, in the order placed.
std::vector<std::vector<Corner>> cell_corners(const assemble::LayoutResult& laid) {
  std::vector<std::vector<Corner>> out;
  for (const auto& page : laid.boxes.pages) {
    auto& corners = out.emplace_back();
    for (const PlacedBox& b : page) {
      if (b.path.ends_with(".cell")) corners.push_back({b.border.x, b.border.y});
    }
  }
  return out;
}

TEST(ImpositionGrid, CellsFillTheSlotsPageByPage) {
  const std::string grid2x2 = "grid: {columns: 2, rows: 2}";
  const auto repeat = [](std::string keys) {
    return "      - {type: repeat, data: {key: cards}, " + keys + ", cell: {}}\n";
  };
  const std::string title = "      - {type: rect, box: {w: 10, h: 50}}\n";
  const struct {
    std::string items;
    std::size_t elements;
    std::vector<std::vector<Corner>> expected;
  } cases[] = {
      // Four cells on the grid's page, the fifth top-left on the next.
      {repeat(grid2x2), 5, {{{10, 10}, {110, 10}, {10, 110}, {110, 110}}, {{10, 10}}}},
      // Something before the grid: it starts on a new page.
      {title + repeat(grid2x2), 5, {{}, {{10, 10}, {110, 10}, {10, 110}, {110, 110}}, {{10, 10}}}},
      // Down first.
      {repeat("grid: {columns: 2, rows: 2, direction: column}"), 3, {{{10, 10}, {10, 110}, {110, 10}}}},
      // At the cursor: the row that fits below the title, then whole pages.
      {title + repeat(grid2x2 + ", breakBefore: auto"), 5,
       {{{10, 60}, {110, 60}}, {{10, 10}, {110, 10}, {10, 110}}}},
      // At the cursor with no row's room left: a new page after all.
      {"      - {type: rect, box: {w: 10, h: 150}}\n" + repeat(grid2x2 + ", breakBefore: auto"), 1, {{}, {{10, 10}}}},
      // Gaps come out of the cells.
      {repeat("grid: {columns: 2, rows: 2, gap: 10}"), 4, {{{10, 10}, {115, 10}, {10, 115}, {115, 115}}}},
      {repeat("grid: {columns: 2, rows: 2, gap: 10, columnGap: 0}"), 2, {{{10, 10}, {110, 10}}}},
      // An empty array places nothing and breaks no page.
      {title + repeat(grid2x2), 0, {{}}},
      // Nothing more goes on the grid's last page.
      {repeat(grid2x2) + title, 1, {{{10, 10}}, {}}},
  };
  for (const auto& c : cases) {
    const auto laid = lay(sheet(c.items), cards(c.elements));
    EXPECT_EQ(cell_corners(laid), c.expected) << c.items;
    EXPECT_EQ(texts(laid.diagnostics), std::vector<std::string>{}) << c.items;
  }
}

TEST(ImpositionGrid, OneEntryForTheGridOnEveryPageItFills) {
  auto laid = lay(sheet("      - {type: repeat, id: sheet, data: {key: cards}, grid: {columns: 2, rows: 2},"
                                    " cell: {id: c, box: {padding: 5}}}\n"), cards(5));
  ASSERT_EQ(laid.boxes.pages.size(), 2u);
  const auto& page2 = laid.boxes.pages[1];
  ASSERT_EQ(page2.size(), 2u);
  // The cell fills its slot; its content box lies inside the padding.
  EXPECT_EQ(page2[0].path, "sections.body.items[0].cell");
  EXPECT_EQ(page2[0].id, "c");
  EXPECT_EQ(page2[0].border, (BoxRect{10, 10, 100, 100}));
  EXPECT_EQ(page2[0].content, (BoxRect{15, 15, 90, 90}));
  // The grid's own entry covers only its cells on that page.
  EXPECT_EQ(page2[1].path, "sections.body.items[0]");
  EXPECT_EQ(page2[1].id, "sheet");
  EXPECT_EQ(page2[1].border, (BoxRect{10, 10, 200, 100}));
  EXPECT_EQ(laid.boxes.pages[0].back().border, (BoxRect{10, 10, 200, 200}));
}

TEST(ImpositionGrid, ClampedGridsWarnWithTheirCounts) {
  const struct {
    const char* grid;
    const char* message;
    std::size_t cells_on_first_page;
  } cases[] = {
      {"{columns: 3, rows: 30}",
       "imposition_grid_clamped: grid 3×30 is over the 64 cells/page cap (or has a zero axis); clamped to 3×21 "
       "(at sections.body.items[0])",
       63},
      {"{columns: 0}",
       "imposition_grid_clamped: grid 0×1 is over the 64 cells/page cap (or has a zero axis); clamped to 1×1 "
       "(at sections.body.items[0])",
       1},
  };
  for (const auto& c : cases) {
    auto laid = lay(sheet(std::string("      - {type: repeat, data: {key: cards}, grid: ") + c.grid +
                                      ", cell: {}}\n"), cards(70));
    EXPECT_EQ(texts(laid.diagnostics), std::vector<std::string>{c.message});
    EXPECT_EQ(cell_corners(laid).at(0).size(), c.cells_on_first_page);
  }
  auto laid = lay(sheet("      - {type: repeat, data: {key: cards}, grid: {columns: 3, rows: 30}, cell: {}}\n"),
                  cards(1));
  ASSERT_EQ(laid.diagnostics.items.size(), 1u);
  const auto arg = [&](const char* name) { return std::get<double>(laid.diagnostics.items[0].args.at(name).form()); };
  EXPECT_EQ(arg("columns"), 3);
  EXPECT_EQ(arg("rows"), 30);
  EXPECT_EQ(arg("max"), 64);
  EXPECT_EQ(arg("clamped_columns"), 3);
  EXPECT_EQ(arg("clamped_rows"), 21);
}

TEST(ImpositionGrid, DataThatIsMissingOrNoArray) {
  const std::string item = "      - {type: repeat, data: {key: cards}, cell: {style: {backgroundColor: '#ff0000'}}}\n";
  auto laid = lay(sheet(item));
  EXPECT_EQ(texts(laid.diagnostics),
            std::vector<std::string>{
                "missing_data: params do not contain repeat data `cards` (at sections.body.items[0])"});
  EXPECT_TRUE(laid.document.pages.at(0).items.empty());
  EXPECT_FALSE(laid.diagnostics.has_errors());

  laid = lay(sheet(item), R"({"cards": "abc"})");
  EXPECT_EQ(texts(laid.diagnostics),
            std::vector<std::string>{"not_an_array: `cards` is not an array (at sections.body.items[0])"});
  EXPECT_TRUE(laid.diagnostics.has_errors());
}

// The cut-mark ticks of every page.
std::vector<std::vector<LineShape>> ticks(const assemble::LayoutResult& laid) {
  std::vector<std::vector<LineShape>> out;
  for (const auto& page : laid.document.pages) {
    auto& lines = out.emplace_back();
    for (const auto& item : page.items) {
      if (const auto* line = std::get_if<LineShape>(&item.v)) lines.push_back(*line);
    }
  }
  return out;
}

TEST(CutMarks, TheFullGridOnEveryPageWithTicksAsLongAsTheRoomAllows) {
  const auto marked = [](std::string grid) {
    return "      - {type: repeat, data: {key: cards}, cutMarks: true, grid: " + grid + ", cell: {}}\n";
  };
  // A4 with its default 25 pt margins: room enough on every side.
  auto laid = lay(sheet(marked("{columns: 2, rows: 2}"), "{size: A4}"), cards(5));
  const auto pages = ticks(laid);
  ASSERT_EQ(pages.size(), 2u);
  for (const auto& page : pages) {
    EXPECT_EQ(page.size(), 12u);  // the last page's single cell still gets the whole grid's
    for (const LineShape& t : page) {
      EXPECT_EQ(t.width, 0.25);
      EXPECT_EQ(t.color, (Color{0, 0, 0}));
      EXPECT_EQ(std::hypot(t.x2 - t.x1, t.y2 - t.y1), 6);
    }
  }
  EXPECT_TRUE(laid.diagnostics.items.empty());

  // The left ticks are as long as the left margin, up to 6 pt; with no
  // margin at all there is no room anywhere.
  const struct {
    const char* margin;
    std::optional<double> left_tick;
    std::vector<std::string> diagnostics;
  } margins[] = {
      {"{top: 10, right: 10, bottom: 10, left: 4}", 4, {}},
      {"{top: 10, right: 10, bottom: 10, left: 20}", 6, {}},
      {"0", std::nullopt,
       {"cut_marks_clipped: cutMarks have no room outside the grid on the top, right, bottom, left side(s) of the "
        "sheet; those ticks are omitted (at sections.body.items[0])"}},
  };
  for (const auto& m : margins) {
    laid = lay(sheet(marked("{columns: 2, rows: 2}"),
                                      std::string("{size: {w: 220, h: 220}, margin: ") + m.margin + "}"), cards(1));
    const auto page = ticks(laid).at(0);
    EXPECT_EQ(page.size(), m.left_tick ? 12u : 0u) << m.margin;
    if (m.left_tick) {
      const LineShape& left = page[6];  // after the top and bottom ticks
      EXPECT_EQ(left.x1 - left.x2, *m.left_tick) << m.margin;
    }
    EXPECT_EQ(texts(laid.diagnostics), m.diagnostics) << m.margin;
  }

  // Interior ticks sit in the middle of the gap: 100 + 5 right of the grid.
  laid = lay(sheet(marked("{columns: 2, rows: 1, gap: 10}")), cards(1));
  const auto top = ticks(laid).at(0);
  ASSERT_EQ(top.size(), 10u);
  EXPECT_EQ(top[0].x1, 10);
  EXPECT_EQ(top[1].x1, 10 + 95 + 5);
  EXPECT_EQ(top[2].x1, 210);
}

TEST(ImpositionGrid, EachCellReadsItsOwnElement) {
  auto laid = lay(sheet("      - {type: repeat, data: {key: cards}, grid: {columns: 2, rows: 5},"
                                    " cell: {items: [{type: text, text: '{name}'}]}}\n",
                                    "{size: A4}"), cards(50), true);
  EXPECT_EQ(laid.document.pages.size(), 5u);
  std::vector<std::string> names;
  for (const auto& page : laid.document.pages) {
    for (const auto& item : page.items) {
      if (const auto* block = std::get_if<layout_tree::TextBlock>(&item.v)) {
        for (const auto& line : block->lines) names.push_back(line.text);
      }
    }
  }
  ASSERT_EQ(names.size(), 50u);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 50u);
  EXPECT_EQ(names[0], "card 0");
  EXPECT_EQ(names[49], "card 49");
  EXPECT_TRUE(laid.diagnostics.items.empty()) << texts(laid.diagnostics)[0];
}

TEST(RepeatFlow, CardsStackWithTheGapAndMoveWholeToTheNextPage) {
  auto laid = lay(sheet("      - {type: repeat_flow, id: list, data: {key: cards}, gap: 10,"
                                    " item: {box: {h: 80}, style: {backgroundColor: red}}}\n"), cards(3));
  ASSERT_EQ(laid.boxes.pages.size(), 2u);
  const auto entries = [&](std::size_t page) {
    std::vector<std::pair<std::string, BoxRect>> out;
    for (const PlacedBox& b : laid.boxes.pages[page]) out.emplace_back(b.path, b.border);
    return out;
  };
  const std::string card = "sections.body.items[0].item", list = "sections.body.items[0]";
  // The third card does not fit below the second: it starts the next page,
  // with no gap above it.
  EXPECT_EQ(entries(0), (std::vector<std::pair<std::string, BoxRect>>{
                            {card, {10, 10, 200, 80}}, {card, {10, 100, 200, 80}}, {list, {10, 10, 200, 170}}}));
  EXPECT_EQ(entries(1), (std::vector<std::pair<std::string, BoxRect>>{{card, {10, 10, 200, 80}},
                                                                      {list, {10, 10, 200, 80}}}));
  EXPECT_EQ(laid.boxes.pages[0].back().id, "list");
  // What a card reports carries its own segment.
  EXPECT_EQ(texts(laid.diagnostics),
            std::vector<std::string>{"invalid_color: `red` is not a #rrggbb color; drawing no background (at " +
                                     card + ")"});
}

TEST(RepeatFlow, EachCardReadsItsOwnElement) {
  const std::string item =
      "      - {type: repeat_flow, data: {key: cards}, item: {items: [{type: text, text: '{name}'}]}}\n";
  auto laid = lay(sheet(item), cards(3), true);
  std::vector<std::string> names;
  for (const auto& it : laid.document.pages.at(0).items) {
    if (const auto* block = std::get_if<layout_tree::TextBlock>(&it.v)) names.push_back(block->lines.at(0).text);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"card 0", "card 1", "card 2"}));

  laid = lay(sheet(item), "{}", true);
  EXPECT_EQ(texts(laid.diagnostics), std::vector<std::string>{"missing_data: params do not contain repeat_flow data "
                                                              "`cards` (at sections.body.items[0])"});
  EXPECT_TRUE(laid.boxes.pages.at(0).empty());
}

TEST(RepeatPageCap, GridsAndCardsStopAtTheLastPageAllowed) {
  const struct {
    std::string item;
    std::string at;  // a card is placed under its own segment
  } cases[] = {
      {"      - {type: repeat, data: {key: cards}, cell: {}}\n", "sections.body.items[0]"},
      {"      - {type: repeat_flow, data: {key: cards}, item: {box: {h: 150}}}\n", "sections.body.items[0].item"},
  };
  for (const auto& c : cases) {
    auto laid = lay(sheet(c.item), cards(520));
    EXPECT_EQ(laid.boxes.pages.size(), 500u) << c.item;
    // One element and the item's own entry on each page, to the last.
    EXPECT_EQ(laid.boxes.pages.back().size(), 2u) << c.item;
    EXPECT_EQ(texts(laid.diagnostics),
              std::vector<std::string>{"page_overflow: layout exceeded 500 pages; output truncated (at " + c.at + ")"})
        << c.item;
  }
}

}  // namespace
}  // namespace vornask::layout
