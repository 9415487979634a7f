/*
 * Checks how `repeat` and `repeat_flow` items read from flow-style YAML into their records. The
 * passing tests send one item through `body_record`, which wraps it in a whole template, reads
 * that and returns the typed record, so every expectation is on the model rather than on text. A
 * wrong item kind is reported there without stopping the test, and the checks then run on a
 * default record. The failing tests pair an item with the exact message its reader must give. No
 * state is shared between the tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "model/item.hpp"
#include "model/item_failures.hpp"
#include "model/reading.hpp"
#include "model/repeat.hpp"

namespace vornask::model {
namespace {

using model::testing::body_record;

// `data` and `cell` are the two keys a repeat cannot omit, so this is the shortest item that
// reads. The record `r` then serves as the reference for the second reading, where the optional
// keys are written as null. Comparing whole records also catches a null that leaks into some field
// not checked by name.
TEST(RepeatItem, MinimalRepeatLeavesEveryOptionalKeyUnset) {
  const RepeatItem r = body_record<RepeatItem>("{type: repeat, data: {key: rows}, cell: {}}");
  EXPECT_EQ(r.data.key, "rows");
  EXPECT_FALSE(r.break_before);
  EXPECT_FALSE(r.cut_marks);
  EXPECT_TRUE(r.grid.is_default());
  EXPECT_EQ(r.cell, ContainerItem{});
  // Null means absent for the optional keys.
  EXPECT_EQ(body_record<RepeatItem>("{type: repeat, id: ~, visible: ~, breakBefore: ~, cutMarks: ~, "
                                    "data: {key: rows}, cell: {}}"),
            r);
}

TEST(RepeatItem, KeysAsWritten) {
  // Three spellings meet here: `{auto: ~}` is the single-key map form of the plain word `auto`, a
  // bare number is a length in points, so `columnGap: 0` gives `pt(0)`, and a suffix picks the
  // unit, so `5%` gives `percent(5)`.
  const RepeatItem r = body_record<RepeatItem>(
      "{type: repeat, id: labels, data: {key: rows, scope: document}, breakBefore: {auto: ~}, cutMarks: true, "
      "grid: {columns: 3, rows: 8, direction: column, gap: 2mm, columnGap: 0, rowGap: 5%}, "
      "cell: {items: [{type: text, text: '{name}'}]}}");
  EXPECT_EQ(r.id, "labels");
  EXPECT_EQ(r.data.scope, BindingScope::document);
  EXPECT_EQ(r.break_before, BreakBefore::auto_);
  EXPECT_EQ(r.cut_marks, true);
  EXPECT_EQ(r.grid.columns, 3u);
  EXPECT_EQ(r.grid.rows, 8u);
  EXPECT_EQ(r.grid.direction, GridDirection::column);
  EXPECT_EQ(r.grid.gap, geometry::Length::physical(2, geometry::PhysicalUnit::Mm));
  EXPECT_EQ(r.grid.column_gap, geometry::Length::pt(0));
  EXPECT_EQ(r.grid.row_gap, geometry::Length::percent(5));
  // The size must be asserted, not just expected, because the next line indexes the first element.
  ASSERT_EQ(r.cell.items.size(), 1u);
  EXPECT_EQ(r.cell.items[0].kind(), ItemKind::text);
}

// Starts from a default `GridSpec` and lets `set` change it, so an expected value in the table
// below names just the fields that its text writes and leaves the rest at their defaults.
template <class F>
GridSpec grid(F set) {
  GridSpec g;
  set(g);
  return g;
}

TEST(GridSpec, WrittenValuesCountAsSetAndCountsStayUnbounded) {
  struct Case {
    const char* grid;
    GridSpec expected;
  };
  // The first three rows must equal the default grid: an empty map, an empty sequence and null
  // values all write nothing. The later rows each write something, even if it is zero or `row`.
  // The last count, 18446744073709551615, is the largest 64-bit unsigned value and must be stored
  // unclamped.
  const Case cases[] = {
      {"{}", {}},
      {"[]", {}},
      {"{columns: ~, gap: ~}", {}},
      {"[3, 2, column]", grid([](GridSpec& g) { g.columns = 3; g.rows = 2; g.direction = GridDirection::column; })},
      {"{columns: 0}", grid([](GridSpec& g) { g.columns = 0; })},
      {"{direction: row}", grid([](GridSpec& g) { g.direction = GridDirection::row; })},
      {"{gap: 0}", grid([](GridSpec& g) { g.gap = geometry::Length::pt(0); })},
      {"{columns: 18446744073709551615}", grid([](GridSpec& g) { g.columns = UINT64_MAX; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grid);
    const RepeatItem r =
        body_record<RepeatItem>("{type: repeat, data: {key: k}, cell: {}, grid: " + std::string(c.grid) + "}");
    EXPECT_EQ(r.grid, c.expected);
    // `is_default` has to give the same answer as comparison with a fresh `GridSpec`. For `{}`
    // both sides are true; for `{columns: 3}` style input, such as `[3, 2, column]`, both are
    // false.
    EXPECT_EQ(r.grid.is_default(), c.expected == GridSpec{});
  }
}

TEST(RepeatFlowItem, Reads) {
  const RepeatFlowItem f = body_record<RepeatFlowItem>(
      "{type: repeat_flow, data: {key: cards}, gap: 4pt, item: {box: {padding: 2}, items: [{type: text, text: a}]}}");
  EXPECT_EQ(f.data.key, "cards");
  EXPECT_EQ(f.gap, geometry::Length::pt(4));
  ASSERT_EQ(f.item.items.size(), 1u);
  EXPECT_TRUE(f.item.box);
  // In the sequence form the values after the type name follow the key order `id`, `visible`,
  // `data`, `gap`, `item`, so the binding is the third of them and null holds the place of an
  // unused optional key.
  EXPECT_EQ(body_record<RepeatFlowItem>("[repeat_flow, ~, ~, {key: cards}, ~, {}]").data.key, "cards");
  EXPECT_FALSE(body_record<RepeatFlowItem>("{type: repeat_flow, data: {key: c}, gap: ~, item: {}}").gap);
}

TEST(RepeatItem, Failures) {
  // Shared tail of the unknown-field message. It lists the keys in the same order in which the
  // sequence form takes its values.
  const std::string repeat_keys = "one of `id`, `visible`, `data`, `breakBefore`, `cutMarks`, `grid`, `cell`";
  // A short sequence is reported by the zero-based position of the first required value it lacks,
  // not by how many it has. `[repeat, a, ~, {key: k}, page, true]` has five values after the type
  // name; `grid` at position 5 may be left out, so the error is about `cell` at position 6. A
  // sequence that is too long reports its real count, 8 where 7 fit. When both `data` and `cell`
  // are missing, `data` is named.
  const model::testing::ItemFailure cases[] = {
      {"{type: repeat, data: rows, cell: {}}", "invalid type: string \"rows\", expected struct Binding"},
      {"{type: repeat, data: 5, cell: {}}", "invalid type: integer `5`, expected struct Binding"},
      {"{type: repeat, cell: {}}", "missing field `data`"},
      {"{type: repeat}", "missing field `data`"},
      {"{type: repeat, data: {key: rows}}", "missing field `cell`"},
      {"{type: repeat, data: {key: rows}, cell: ~}", "invalid type: unit value, expected struct ContainerItem"},
      {"{type: repeat, data: {key: rows}, cell: {}, grid: ~}", "invalid type: unit value, expected struct GridSpec"},
      {"{type: repeat, data: {key: rows}, cell: {}, rows: 2}", "unknown field `rows`, expected " + repeat_keys},
      {"{type: repeat, data: {key: rows}, cell: {}, grid: {columns: -2}}",
       "invalid value: integer `-2`, expected usize"},
      {"{type: repeat, data: {key: rows}, cell: {}, grid: {columns: 2.0}}",
       "invalid type: floating point `2.0`, expected usize"},
      {"{type: repeat, data: {key: rows}, cell: {}, grid: {rows: '2'}}",
       "invalid type: string \"2\", expected usize"},
      {"{type: repeat, data: {key: rows}, cell: {}, grid: {direction: Row}}",
       "unknown variant `Row`, expected `row` or `column`"},
      {"{type: repeat, data: {key: rows}, cell: {}, grid: {gap: 1fr}}",
       "invalid length `1fr`: expected a number (pt) or a `%`/`pt`/`mm`/`cm`/`in`/`em`/`rem` suffixed string"},
      {"{type: repeat, data: {key: rows}, cell: {}, grid: {cols: 2}}",
       "unknown field `cols`, expected one of `columns`, `rows`, `direction`, `gap`, `columnGap`, `rowGap`"},
      {"{type: repeat, data: {key: rows}, cell: {}, grid: [1, 1, row, 0, 0, 0, 0]}",
       "invalid length 7, expected 6 elements in sequence"},
      {"{type: repeat, data: {key: rows}, cell: {}, breakBefore: top}",
       "unknown variant `top`, expected `auto` or `page`"},
      {"{type: repeat, data: {key: rows}, cell: {}, breakBefore: 1}",
       "invalid type: integer `1`, expected string or map"},
      {"{type: repeat, data: {key: rows}, cell: {}, cutMarks: 1}", "invalid type: integer `1`, expected a boolean"},
      {"[repeat, a, ~]", "invalid length 2, expected struct RepeatItem with 7 elements"},
      {"[repeat, a, ~, {key: k}, page, true]", "invalid length 6, expected struct RepeatItem with 7 elements"},
      {"[repeat, a, ~, {key: k}, page, true, {}, {}, x]", "invalid length 8, expected 7 elements in sequence"},
      {"{type: repeat_flow, item: {}}", "missing field `data`"},
      {"{type: repeat_flow}", "missing field `data`"},
      {"{type: repeat_flow, data: {key: c}}", "missing field `item`"},
      {"{type: repeat_flow, data: {key: c}, item: ~}", "invalid type: unit value, expected struct ContainerItem"},
      {"{type: repeat_flow, data: {key: c}, item: {}, grid: {}}",
       "unknown field `grid`, expected one of `id`, `visible`, `data`, `gap`, `item`"},
      {"[repeat_flow, ~, ~]", "invalid length 2, expected struct RepeatFlowItem with 5 elements"},
      {"[repeat_flow, ~, ~, {key: c}, 2]", "invalid length 4, expected struct RepeatFlowItem with 5 elements"},
      {"[repeat_flow, ~, ~, {key: c}, 2, {}, x]", "invalid length 6, expected 5 elements in sequence"},
  };
  model::testing::expect_items_fail(cases);
}

}  // namespace
}  // namespace vornask::model
