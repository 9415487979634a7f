/*
 * Checks how text is dealt into the cells of a character grid and drawn sheet by sheet.
 * `char_grid_prep` does the dealing and returns glyphs with cell numbers that run on across
 * sheets, so with 8 cells per sheet cell 8 opens the second one; `sheet_atom` then draws one sheet
 * of that result. `char_grid_atom` covers the case outside a flow, where a single sheet is
 * available and the rest is dropped. The tests call these on the fixture's context directly, with
 * no page layout around them.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "layout/grid/char_grid.hpp"
#include "support.hpp"

namespace vornask::layout {
namespace {

using layout_tree::PathShape;
using layout_tree::TextBlock;
using testing::Fixture;
using testing::line_texts;
using testing::texts;

// The x of 10 shows up in the expected positions, so a result that forgets the region's offset
// fails.
const Region area{.height = 800, .x = 10, .width = 300};

// `keys` continues the list entry opened here, so its lines need eight spaces of indentation.
Fixture grid_fixture(std::string_view keys) {
  return Fixture({.template_yaml = "sections:\n  body:\n    type: flow\n    items:\n      - type: char_grid\n" +
                                   std::string(keys),
                  .fonts = testing::test_fonts()});
}

// The reference points into the fixture's template, so the fixture has to outlive it.
const model::CharGridItem& grid_item(const Fixture& f) {
  return f.template_.sections.body.items().front().get<model::CharGridItem>();
}

// Each character's cell and whether it hangs in the cell of the one before.
using Cells = std::vector<std::pair<std::uint64_t, int>>;
Cells cells_of(const CharGridPrep& prep) {
  Cells out;
  for (const auto& g : prep.glyphs) out.emplace_back(g.cell, g.hung);
  return out;
}

// With three cells per line, the "。" of "あいう。" would open the second line at cell 3; the school
// rules hang it in cell 2 instead. In "あい「う」" the bracket would end the first line, so it moves to
// cell 3 and cell 2 stays empty.
TEST(CharGrid, SchoolRulesHangClosingMarksAndMoveOpeningBrackets) {
  struct Case {
    const char* text;
    const char* kinsoku;
    Cells cells;
  } cases[] = {
      {"あいう。", "school", {{0, 0}, {1, 0}, {2, 0}, {2, 1}}},
      {"あいう。", "none", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      // Two marks share the last cell at most; a third starts the line.
      {"あいう。」、", "school", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {3, 0}}},
      {"あい「う」", "school", {{0, 0}, {1, 0}, {3, 0}, {4, 0}, {5, 0}}},
      {"あい「う」", "none", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      // A line feed starts the next line; a closing mark after it is no
      // wrapped line start.
      {"あ\\n。い", "school", {{0, 0}, {3, 0}, {4, 0}}},
  };
  for (const Case& c : cases) {
    // The text is a double-quoted YAML scalar, so the backslash and n of the last case become a
    // line feed when the template is parsed.
    Fixture f = grid_fixture("        text: \"" + std::string(c.text) + "\"\n        kinsoku: " + c.kinsoku +
                             "\n        grid: {charsPerLine: 3, lines: 4, cellSize: 10}\n");
    const auto prep = f.ctx.char_grid_prep(grid_item(f), area, 1);
    ASSERT_TRUE(prep) << c.text;
    EXPECT_EQ(cells_of(*prep), c.cells) << c.text << " " << c.kinsoku;
    // The streamed message is evaluated only when the check fails, so there is a first diagnostic
    // to index.
    EXPECT_TRUE(f.ctx.diagnostics.items.empty()) << texts(f.ctx.diagnostics)[0];
    // Drawn in reading order, hung marks right after their character, so
    // text extraction reads the sheet as written.
    std::string drawn;
    for (const auto& t : line_texts(f.ctx.sheet_atom(grid_item(f), *prep, 0))) drawn += t;
    std::string written = c.text;
    // The case still holds the line feed as two characters, a backslash and an n; it takes no cell
    // and is not drawn, so both go before the comparison.
    if (const auto lf = written.find("\\n"); lf != std::string::npos) written.erase(lf, 2);
    EXPECT_EQ(drawn, written) << c.kinsoku;
  }
}

// Counts at the 64-bit maximum would wrap if multiplied first: (2^64 - 1) squared is 1 modulo
// 2^64, which would pass the limit. The characters per line are clamped first and the lines get
// what remains, hence 4096×1. 64×64 is exactly 4096 and passes without a warning.
TEST(CharGrid, HostileCountsAreClampedBeforeTheyMultiply) {
  struct Case {
    const char* grid;
    std::uint64_t cells;
    const char* diagnostic;
  } cases[] = {
      {"{charsPerLine: 0, lines: 5000, cellSize: 1}", 4096,
       "char_grid_clamped: grid 0×5000 is outside 1..=4096 cells per sheet; clamped to 1×4096"},
      {"{charsPerLine: 18446744073709551615, lines: 18446744073709551615, cellSize: 1}", 4096,
       "char_grid_clamped: grid 18446744073709551616×18446744073709551616 is outside 1..=4096 cells per sheet; clamped "
       "to 4096×1"},
      {"{charsPerLine: 64, lines: 64, cellSize: 1}", 4096, nullptr},
  };
  for (const Case& c : cases) {
    Fixture f = grid_fixture("        text: \"あ\"\n        grid: " + std::string(c.grid) + "\n");
    const auto prep = f.ctx.char_grid_prep(grid_item(f), area, 1);
    ASSERT_TRUE(prep) << c.grid;
    EXPECT_EQ(prep->cells_per_sheet, c.cells) << c.grid;
    // A null `diagnostic` stands for an empty list, so that case also proves silence.
    EXPECT_EQ(texts(f.ctx.diagnostics), c.diagnostic ? std::vector<std::string>{c.diagnostic} : std::vector<std::string>{})
        << c.grid;
  }
}

TEST(CharGrid, OneSheetOutsideAFlowAndEverySheetWhenAsked) {
  Fixture f = grid_fixture(R"(        text: "あいうえおかき"
        grid: {charsPerLine: 2, lines: 2, cellSize: 10}
)");
  // Seven characters meet 2×2 = 4 cells, so the last three are dropped and counted in the warning.
  const auto atom = f.ctx.char_grid_atom(grid_item(f), area);
  ASSERT_TRUE(atom);
  EXPECT_EQ(line_texts(*atom), (std::vector<std::string>{"あ", "い", "う", "え"}));
  EXPECT_EQ(texts(f.ctx.diagnostics),
            std::vector<std::string>{"char_grid_overflow: char_grid content exceeds the single sheet (4 cells) "
                                     "available outside a flow body; 3 characters dropped"});

  // A flow prepares as many sheets as the content fills and draws each on
  // its own page.
  Fixture g = grid_fixture(R"(        text: "あいうえおかき"
        grid: {charsPerLine: 2, lines: 2, cellSize: 10}
)");
  // The same text with room for 500 sheets yields only the two it fills.
  const auto prep = g.ctx.char_grid_prep(grid_item(g), area, 500);
  ASSERT_TRUE(prep);
  EXPECT_EQ(prep->sheets(), 2u);
  EXPECT_EQ(prep->dropped, 0u);
  const Atom second = g.ctx.sheet_atom(grid_item(g), *prep, 1);
  EXPECT_EQ(line_texts(second), (std::vector<std::string>{"お", "か", "き"}));
  // Every sheet is the whole grid, in the same place.
  EXPECT_EQ(second.boxes.front().border, atom->boxes.front().border);
  EXPECT_TRUE(g.ctx.diagnostics.items.empty());
}

TEST(CharGrid, AozoraRubyBreaksAndLargeCharacters) {
  Fixture f = grid_fixture(R"(        text: "｜漢字《かんじ》です［＃改ページ］次"
        markup: aozora
        grid: {charsPerLine: 4, lines: 2, cellSize: 20, lineGap: 8}
)");
  // The markup takes no cells: 漢字です fills cells 0 to 3 and the rest of the 4×2 sheet stays empty,
  // so 次 lands in cell 8.
  const auto prep = f.ctx.char_grid_prep(grid_item(f), area, 3);
  ASSERT_TRUE(prep);
  EXPECT_TRUE(f.ctx.diagnostics.items.empty()) << texts(f.ctx.diagnostics)[0];
  // The sheet break starts the second sheet at its first cell.
  EXPECT_EQ(cells_of(*prep), (Cells{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {8, 0}}));
  const Atom first = f.ctx.sheet_atom(grid_item(f), *prep, 0);
  const auto chars = line_texts(first);
  // Four characters and one reading; the reading is drawn after the characters.
  ASSERT_EQ(chars.size(), 5u);
  EXPECT_EQ(chars.back(), "かんじ");
  // The reading is centred over its two cells, in the band above them.
  const auto& ruby = std::get<TextBlock>(first.items.back().v);
  // Two cells of 20 starting at x 10 span 10 to 50, so the middle is 30.
  EXPECT_NEAR(ruby.lines[0].x + ruby.lines[0].width / 2, 10 + 20, 1e-9);
  EXPECT_DOUBLE_EQ(ruby.lines[0].y, -ruby.style->font_size);

  // A large character covers a block of cells, never more than the grid.
  Fixture g = grid_fixture(R"(        text: "あ大［＃「大」は2倍の大書き］い巨［＃「巨」は9倍の大書き］"
        markup: aozora
        grid: {charsPerLine: 3, lines: 3, cellSize: 10}
)");
  // 大 at size 2 starts in cell 1 and covers 1, 2, 4 and 5, so い goes to cell 3. 巨, cut from 9 to
  // 3, needs the whole 3×3 grid and starts the next sheet at cell 9, which is why two sheets are
  // allowed here.
  const auto large = g.ctx.char_grid_prep(grid_item(g), area, 2);
  ASSERT_TRUE(large);
  EXPECT_EQ(texts(g.ctx.diagnostics),
            std::vector<std::string>{"char_grid_markup_clamped: aozora note `「巨」は9倍の大書き` asks for 9 where the "
                                     "grid allows at most 3; clamped to 3"});
  EXPECT_EQ(cells_of(*large), (Cells{{0, 0}, {1, 0}, {3, 0}, {9, 0}}));
  EXPECT_EQ(large->glyphs[1].size, 2u);
  EXPECT_EQ(large->glyphs[3].size, 3u);
}

TEST(CharGrid, VerticalLinesRunDownAndStackFromTheRight) {
  Fixture f = grid_fixture(R"(        text: "あいうえ"
        writingMode: vertical_rl
        box: {padding: 2}
        grid: {charsPerLine: 3, lines: 2, cellSize: 10}
)");
  const auto prep = f.ctx.char_grid_prep(grid_item(f), area, 1);
  ASSERT_TRUE(prep);
  const auto& g = prep->geometry;
  // The axes swap: two lines of 10 make the width, three characters of 10 the height.
  EXPECT_DOUBLE_EQ(g.width, 20);
  EXPECT_DOUBLE_EQ(g.height, 30);
  // The first line is the right one: 10 for the region, 2 of padding and one column of 10 give x
  // 22. Cell 2 is two steps down at 2 + 20, and cell 3 opens the second line one column to the
  // left.
  EXPECT_EQ(g.cell_at(0), (std::pair<double, double>{22, 2}));
  EXPECT_EQ(g.cell_at(2), (std::pair<double, double>{22, 22}));
  EXPECT_EQ(g.cell_at(3), (std::pair<double, double>{12, 2}));
  const Atom atom = f.ctx.sheet_atom(grid_item(f), *prep, 0);
  // The grid's 30 and the padding of 2 above and below.
  EXPECT_DOUBLE_EQ(atom.height, 34);
  // The ruling: one lattice of 4 rows and 3 columns of lines.
  const auto& ruling = std::get<PathShape>(atom.items.front().v);
  // Two path commands per line. The ruling is the first item, so the characters are painted over
  // it.
  EXPECT_EQ(ruling.cmds.size(), 2u * (4 + 3));
  EXPECT_DOUBLE_EQ(ruling.stroke_width, 0.5);
}

// The third case gives no cell size: it follows from the box's width, and a width of 0 leads to
// the same warning as an explicit 0.
TEST(CharGrid, ItemsSkippedWithAWarning) {
  struct Case {
    const char* keys;
    const char* diagnostic;
  } cases[] = {
      {"        grid: {charsPerLine: 3, lines: 3}\n",
       "empty_char_grid_item: char_grid item has neither `text` nor `data`"},
      {"        text: a\n        grid: {charsPerLine: 3, lines: 3, cellSize: 0}\n",
       "invalid_cell_size: char_grid cell size 0pt is not positive and finite; item skipped"},
      {"        text: a\n        box: {w: 0}\n        grid: {charsPerLine: 3, lines: 3}\n",
       "invalid_cell_size: char_grid cell size 0pt is not positive and finite; item skipped"},
  };
  for (const Case& c : cases) {
    Fixture f = grid_fixture(c.keys);
    EXPECT_FALSE(f.ctx.char_grid_atom(grid_item(f), area)) << c.keys;
    // No path is set on the context in this file, so the expected texts lack the "(at ...)" ending
    // seen in the container tests.
    EXPECT_EQ(texts(f.ctx.diagnostics), std::vector<std::string>{c.diagnostic}) << c.keys;
  }
}

}  // namespace
}  // namespace vornask::layout
