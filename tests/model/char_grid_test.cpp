/*
 * Checks how a `char_grid` item is read from YAML: its optional keys, its `grid` spec and the
 * messages it fails with. Accepted items go through body_record, which hands back the typed record
 * for comparison. Rejected ones sit in a table given to expect_items_fail, which reads an item in
 * the body and again from the generic tree and wants one message from both. The reader stores what
 * is written, so extreme counts and competing keys come back unaltered. The tests share no state
 * and need no order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "model/char_grid.hpp"
#include "model/item.hpp"
#include "model/item_failures.hpp"
#include "model/reading.hpp"

namespace vornask::model {
namespace {

using model::testing::body_record;

// Sets the two required counts and leaves the cell size and gaps as a fresh spec has them, so
// comparing a read grid with this also checks that keys left out took their defaults.
CharGridSpec counts(std::uint64_t chars_per_line, std::uint64_t lines) {
  CharGridSpec g;
  g.chars_per_line = chars_per_line;
  g.lines = lines;
  return g;
}

TEST(CharGridItem, GridAloneReads) {
  // This shortest accepted item is the reference: the two longer spellings below must compare
  // equal to it as whole records.
  const CharGridItem g = body_record<CharGridItem>("{type: char_grid, grid: {charsPerLine: 20, lines: 10}}");
  EXPECT_EQ(g.grid, counts(20, 10));
  EXPECT_FALSE(g.text);
  EXPECT_FALSE(g.data);
  EXPECT_TRUE(g.bindings.empty());
  // Null is absence for every optional key.
  EXPECT_EQ(body_record<CharGridItem>("{type: char_grid, id: ~, visible: ~, box: ~, text: ~, data: ~, "
                                      "writingMode: ~, kinsoku: ~, markup: ~, rubySize: ~, "
                                      "grid: {charsPerLine: 20, lines: 10}}"),
            g);
  // The sequence form: the tag, five nulls, the bindings and the grid.
  EXPECT_EQ(body_record<CharGridItem>("[char_grid, ~, ~, ~, ~, ~, {}, {charsPerLine: 20, lines: 10}]"), g);
}

TEST(CharGridItem, KeysAsWritten) {
  const CharGridItem g = body_record<CharGridItem>(
      "{type: char_grid, id: essay, text: 'a{n}', data: {key: body}, bindings: {n: {key: name}}, "
      "grid: {charsPerLine: 0, lines: 18446744073709551615, cellSize: 8mm, lineGap: 3, charGap: 0.5em}, "
      "writingMode: vertical_rl, kinsoku: {none: ~}, markup: aozora, rubySize: 4pt, styleNames: [paper], "
      "style: {borderWidth: 0}}");
  EXPECT_EQ(g.id, "essay");
  // Both `text` and `data` are kept; layout draws `data`.
  EXPECT_EQ(g.text, "a{n}");
  EXPECT_EQ(g.data->key, "body");
  EXPECT_EQ(g.bindings.at("n").key, "name");
  // Counts stay as written; clamping is layout's.
  EXPECT_EQ(g.grid.chars_per_line, 0u);
  // The largest 64-bit count has to survive exactly. A detour through a double would round it to
  // 2^64, and a signed 64-bit integer could not hold it.
  EXPECT_EQ(g.grid.lines, UINT64_MAX);
  // The suffix picks the unit: `8mm` stays physical and `0.5em` stays relative, while the bare 3
  // is taken as points.
  EXPECT_EQ(g.grid.cell_size, geometry::Length::physical(8, geometry::PhysicalUnit::Mm));
  EXPECT_EQ(g.grid.line_gap, geometry::Length::pt(3));
  EXPECT_EQ(g.grid.char_gap, geometry::Length::em(0.5));
  EXPECT_EQ(g.writing_mode, style::WritingMode::vertical_rl);
  // A keyword may also be written as a map with one key and a null value, so `{none: ~}` equals
  // the plain word `none`.
  EXPECT_EQ(g.kinsoku, KinsokuMode::none);
  EXPECT_EQ(g.markup, Markup::aozora);
  EXPECT_EQ(g.ruby_size, geometry::Length::pt(4));
  EXPECT_EQ(g.style_names, std::vector<std::string>{"paper"});
  // A width of 0 still counts as written: what is tested is that the key was set, not how large
  // its value is.
  EXPECT_TRUE(g.style->border_width);

  // In sequence form the first two elements are charsPerLine and lines; the three lengths after
  // them may be left off and keep their defaults.
  EXPECT_EQ(body_record<CharGridItem>("{type: char_grid, grid: [20, 10]}").grid,
            counts(20, 10));
  EXPECT_EQ(body_record<CharGridItem>("{type: char_grid, kinsoku: school, grid: [1, 1]}").kinsoku,
            KinsokuMode::school);
}

TEST(CharGridItem, Failures) {
  // The order matters, since the message lists the keys in it. It is also the order of the
  // sequence form, so these 13 names match the 13 elements expected further down.
  const std::string item_keys =
      "one of `id`, `visible`, `box`, `text`, `data`, `bindings`, `grid`, `writingMode`, `kinsoku`, `markup`, "
      "`rubySize`, `styleNames`, `style`";
  const std::string grid_keys = "one of `charsPerLine`, `lines`, `cellSize`, `lineGap`, `charGap`";
  // For a sequence that is too short, the reported length is the position of the first missing
  // required element, not the number written. `[char_grid]` reports 6 because the six elements
  // before `grid` may be absent, and `grid: [20]` reports 1 because `lines` is at position 1. For
  // one that is too long, it is the full count without the tag, as in 14 against 13.
  const model::testing::ItemFailure cases[] = {
      {"{type: char_grid}", "missing field `grid`"},
      {"{type: char_grid, text: a}", "missing field `grid`"},
      {"{type: char_grid, grid: ~}", "invalid type: unit value, expected struct CharGridSpec"},
      {"{type: char_grid, grid: 20}", "invalid type: integer `20`, expected struct CharGridSpec"},
      {"{type: char_grid, grid: {}}", "missing field `charsPerLine`"},
      {"{type: char_grid, grid: {lines: 10}}", "missing field `charsPerLine`"},
      {"{type: char_grid, grid: {charsPerLine: 20}}", "missing field `lines`"},
      {"{type: char_grid, grid: []}", "invalid length 0, expected struct CharGridSpec with 5 elements"},
      {"{type: char_grid, grid: [20]}", "invalid length 1, expected struct CharGridSpec with 5 elements"},
      {"{type: char_grid, grid: [20, 10, ~, ~, ~, ~]}", "invalid length 6, expected 5 elements in sequence"},
      {"{type: char_grid, grid: {charsPerLine: -3, lines: 1}}", "invalid value: integer `-3`, expected usize"},
      {"{type: char_grid, grid: {charsPerLine: 1, lines: 2.5}}",
       "invalid type: floating point `2.5`, expected usize"},
      {"{type: char_grid, grid: {charsPerLine: '20', lines: 1}}", "invalid type: string \"20\", expected usize"},
      {"{type: char_grid, grid: {charsPerLine: 1, lines: 1, cellsize: 8}}",
       "unknown field `cellsize`, expected " + grid_keys},
      {"{type: char_grid, grid: {charsPerLine: 1, lines: 1, cellSize: 1fr}}",
       "invalid length `1fr`: expected a number (pt) or a `%`/`pt`/`mm`/`cm`/`in`/`em`/`rem` suffixed string"},
      {"{type: char_grid, grid: [1, 1], kinsoku: strict}", "unknown variant `strict`, expected `school` or `none`"},
      {"{type: char_grid, grid: [1, 1], kinsoku: 0}", "invalid type: integer `0`, expected string or map"},
      {"{type: char_grid, grid: [1, 1], kinsoku: {none: 1}}", "invalid type: integer `1`, expected unit"},
      {"{type: char_grid, grid: [1, 1], kinsoku: {none: ~, school: ~}}",
       "invalid value: map, expected map with a single key"},
      {"{type: char_grid, grid: [1, 1], markup: ruby}", "unknown variant `ruby`, expected `aozora`"},
      {"{type: char_grid, grid: [1, 1], writingMode: vertical}",
       "unknown variant `vertical`, expected `horizontal_tb` or `vertical_rl`"},
      {"{type: char_grid, grid: [1, 1], styleNames: ~}", "invalid type: unit value, expected a sequence"},
      {"{type: char_grid, grid: [1, 1], bindings: ~}", "invalid type: unit value, expected a map"},
      {"{type: char_grid, grid: [1, 1], style: ~}", "invalid type: unit value, expected struct Style"},
      {"{type: char_grid, grid: [1, 1], text: 12}", "invalid type: integer `12`, expected a string"},
      {"{type: char_grid, grid: [1, 1], chars: 20}", "unknown field `chars`, expected " + item_keys},
      {"[char_grid]", "invalid length 6, expected struct CharGridItem with 13 elements"},
      {"[char_grid, ~, ~, ~, ~, ~, {}, [1, 1], ~, ~, ~, ~, [], {}, x]",
       "invalid length 14, expected 13 elements in sequence"},
  };
  model::testing::expect_items_fail(cases);
}

}  // namespace
}  // namespace vornask::model
