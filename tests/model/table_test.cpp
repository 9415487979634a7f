/*
 * Checks how a table item and its nested parts, namely columns, header, header groups, row layers
 * and conditional styles, read into the model. Most tests build the item's text with `table_with`,
 * read it through `table_of` and compare fields of the returned copy. What matters throughout is
 * the difference between a key left out, a key written as null and a key written with an empty or
 * zero value. Reading accepts values that are odd but well formed, such as a zero span. The last
 * test pins the exact message for malformed input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/item.hpp"
#include "model/item_failures.hpp"
#include "model/reading.hpp"
#include "model/table.hpp"

namespace vornask::model {
namespace {

using model::testing::body_item;

// The table of a body item written in flow style.
TableItem table_of(std::string_view item) {
  // The item's variant holds the table behind an `Owned` pointer, so `**t` first steps through the
  // pointer to the variant's alternative and then through the owner. The table is returned by
  // value because `read` is destroyed when the function ends.
  Item read = body_item(item);
  if (const auto* t = std::get_if<Owned<TableItem>>(&read.value)) return **t;
  // The failure is recorded without stopping the test, so the caller goes on with an empty table.
  // That is why tests assert a list's size before indexing into it.
  ADD_FAILURE() << item << " read as a " << read.kind_name();
  return TableItem{};
}

// A table item with `data` and `columns` and the given further keys.
std::string table_with(std::string_view keys) {
  // `keys` is pasted after `data` and `columns`, which are already written. Cases that vary either
  // of these two therefore spell out the whole item instead of using this helper.
  return "{type: table, data: {key: items}, columns: [], " + std::string(keys) + "}";
}

TEST(TableItem, MinimalTableKeepsEveryOptionalKeyAbsent) {
  // `data` and `columns` are the required keys, and an empty column list is enough to satisfy the
  // second.
  const TableItem t = table_of("{type: table, data: {key: items}, columns: []}");
  EXPECT_EQ(t.data.key, "items");
  EXPECT_TRUE(t.columns.empty());
  EXPECT_TRUE(t.row.is_empty());
  EXPECT_FALSE(t.auto_page_break);
  EXPECT_FALSE(t.repeat_header);
  EXPECT_FALSE(t.keep_together);
  EXPECT_FALSE(t.empty_behavior);
  // An absent header is a state of its own, different from a header written with nothing in it,
  // which the header test below reads as a present default.
  EXPECT_FALSE(t.header);
  EXPECT_TRUE(t.header_groups.empty());
  EXPECT_FALSE(t.merge_empty_cells);
  EXPECT_FALSE(t.cell_padding);
  // The table's own style is reached without a check for presence: leaving the key out gives an
  // empty style, not a missing one. Writing it as null is an error, so `style` is not among the
  // null keys in the reading that follows.
  EXPECT_TRUE(t.style->is_empty());
  // Null is absence for the optional keys.
  EXPECT_EQ(table_of(table_with("id: ~, visible: ~, box: ~, autoPageBreak: ~, repeatHeader: ~, keepTogether: ~, "
                                "emptyBehavior: ~, header: ~, mergeEmptyCells: ~, cellPadding: ~")),
            t);
}

TEST(TableItem, WrittenValuesAreStoredAsWritten) {
  // The two `false` values are deliberate. An optional that holds `false` differs from an empty
  // one, so these checks would fail if a written `false` were dropped as though the key had not
  // been given.
  const TableItem t = table_of(table_with(
      "id: t1, autoPageBreak: false, repeatHeader: true, keepTogether: false, emptyBehavior: {reserve: ~}, "
      "mergeEmptyCells: true, cellPadding: 6, styleNames: [grid], style: {borderWidth: 0}"));
  EXPECT_EQ(t.id, "t1");
  EXPECT_EQ(t.auto_page_break, false);
  EXPECT_EQ(t.repeat_header, true);
  EXPECT_EQ(t.keep_together, false);
  // Reads from the map form `{reserve: ~}`, whose single key names the variant and whose value
  // must be null. The plain word form is covered by the `collapse` check below.
  EXPECT_EQ(t.empty_behavior, EmptyBehavior::reserve);
  EXPECT_EQ(t.merge_empty_cells, true);
  // Cell padding is a plain number, unlike the lengths elsewhere in the table. `6` is accepted,
  // while `4pt` is rejected in the failure cases.
  EXPECT_EQ(t.cell_padding, 6.0);
  EXPECT_EQ(t.style_names, std::vector<std::string>{"grid"});
  // A border width of zero still counts as written, so the field must be set.
  EXPECT_TRUE(t.style->border_width);
  EXPECT_EQ(table_of(table_with("emptyBehavior: collapse")).empty_behavior, EmptyBehavior::collapse);
  // Item::visible reaches through the owning pointer.
  EXPECT_EQ(body_item(table_with("visible: {key: show}")).visible()->key, "show");
}

TEST(TableItem, SequenceForm) {
  // Five values (the fifth the columns) read, every later key at its default.
  const TableItem t = table_of("[table, t, ~, ~, {key: items}, [{label: A}]]");
  EXPECT_EQ(t.id, "t");
  ASSERT_EQ(t.columns.size(), 1u);
  EXPECT_EQ(t.columns[0].label, "A");
  // `row` may be left off the end of the sequence and then takes its default, although an explicit
  // null for it in the map form is an error.
  EXPECT_TRUE(t.row.is_empty());
}

TEST(Column, Keys) {
  // The label `'2024'` is quoted because a label must be a string; the bare integer is one of the
  // failure cases. The last three columns are an empty map, an empty sequence and a map holding
  // just nulls.
  const TableItem t = table_of(
      "{type: table, data: {key: items}, columns: ["
      "{label: Qty, data: {key: qty}, type: text, width: 20mm},"
      "{label: Qty, data: {key: qty}, width: 30%},"
      "{id: pic, type: {image: ~}, fit: cover, data: {key: photo}},"
      "{label: '2024', cell: {items: [{type: text, text: '{name}'}]}, data: {key: both}},"
      "{}, [], {cell: ~, data: ~}]}");
  // Stops the test here on a wrong count, since the checks below index up to column 6.
  ASSERT_EQ(t.columns.size(), 7u);
  EXPECT_EQ(t.columns[0].type, ColumnType::text);
  EXPECT_EQ(t.columns[0].width, geometry::Length::physical(20, geometry::PhysicalUnit::Mm));
  EXPECT_EQ(t.columns[0].data->key, "qty");
  // A column without `type` stays unset rather than being given `text`, so code that uses the
  // column can tell the two apart.
  EXPECT_FALSE(t.columns[1].type);
  EXPECT_EQ(t.columns[1].width, geometry::Length::percent(30));
  EXPECT_EQ(t.columns[2].id, "pic");
  EXPECT_EQ(t.columns[2].type, ColumnType::image);
  EXPECT_EQ(t.columns[2].fit, ImageFit::cover);
  // Both `cell` and `data` read; the conflict is validation's.
  EXPECT_EQ(t.columns[3].label, "2024");
  ASSERT_TRUE(t.columns[3].cell);
  EXPECT_EQ(t.columns[3].cell->items.size(), 1u);
  EXPECT_EQ(t.columns[3].data->key, "both");
  // All three ways of writing nothing must give a column equal to a default one. The index is
  // streamed so that a failure tells which spelling broke.
  for (std::size_t i : {4u, 5u, 6u}) EXPECT_EQ(t.columns[i], Column{}) << i;
}

TEST(TableHeader, HeaderAndGroups) {
  // The four groups cover the map form, the same group as a sequence, a zero span with a style,
  // and the largest 64-bit span. Reading sets no limit on spans, neither against zero nor against
  // the number of columns, which is empty here.
  const TableItem t = table_of(table_with(
      "header: {height: 18, visuallyHidden: true, style: ~}, "
      "headerGroups: [{label: Amount, span: 2}, [Amount, 2], {span: 0, style: {color: '#ff0000'}}, "
      "{span: 18446744073709551615}]"));
  ASSERT_TRUE(t.header);
  EXPECT_EQ(t.header->height, geometry::Length::pt(18));
  EXPECT_EQ(t.header->visually_hidden, true);
  // Null is accepted for the header's style and means none, whereas a null style on the table or
  // on a header group is an error.
  EXPECT_FALSE(t.header->style);
  ASSERT_EQ(t.header_groups.size(), 4u);
  EXPECT_EQ(t.header_groups[0].label, "Amount");
  EXPECT_EQ(t.header_groups[0].span, 2u);
  // `[Amount, 2]` fills `label` and `span` by position, so it must equal the group written with
  // named keys.
  EXPECT_EQ(t.header_groups[1], t.header_groups[0]);
  EXPECT_EQ(t.header_groups[2].span, 0u);
  EXPECT_EQ(t.header_groups[2].style->color, "#ff0000");
  EXPECT_EQ(t.header_groups[3].span, UINT64_MAX);
  // A written header style, even an empty one, is kept apart from none.
  EXPECT_EQ(table_of(table_with("header: {style: {}}")).header->style, style::Style{});
  // An empty sequence still makes a header. The comparison is against an optional, so an absent
  // header would not equal the default `TableHeaderSpec` and the check would fail.
  EXPECT_EQ(table_of(table_with("header: []")).header, TableHeaderSpec{});
}

TEST(RowSpec, IsEmptyTellsWrittenLayersFromDefaults) {
  struct Case {
    const char* row;
    bool empty;
  };
  // A row is empty when nothing in it carries a value, whether keys are left out, null or given
  // empty contents. One written value is enough to end that: `height: 0` counts although it is
  // zero, and so does a condition that has only its `when` and no styling.
  const Case cases[] = {
      {"{}", true},
      {"[]", true},
      {"{minHeight: ~, style: {}, conditionalStyles: []}", true},
      {"{minHeight: 30}", false},
      {"{height: 0}", false},
      {"{alternateStyleNames: [zebra]}", false},
      {"{alternateStyle: {backgroundColor: '#eeeeee'}}", false},
      {"{conditionalStyles: [{when: {key: overdue}}]}", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(table_of(table_with("row: " + std::string(c.row))).row.is_empty(), c.empty);
  }
}

TEST(RowSpec, Layers) {
  // The row is taken by value from the temporary table, so it stays valid after the full
  // expression ends. The text writes every row key except the plain `style`, and gives one
  // condition as a map and one as a sequence.
  const RowSpec row = table_of(table_with(
      "row: {minHeight: 30, height: 10mm, styleNames: [body], alternateStyleNames: [zebra], "
      "alternateStyle: {backgroundColor: '#eeeeee'}, conditionalStyles: ["
      "{when: {key: overdue, equals: true}, styleNames: [alert], style: {color: '#ff0000'}}, "
      "[{key: status, equals: open}]]}"))
                          .row;
  EXPECT_EQ(row.min_height, geometry::Length::pt(30));
  EXPECT_EQ(row.height, geometry::Length::physical(10, geometry::PhysicalUnit::Mm));
  EXPECT_EQ(row.style_names, std::vector<std::string>{"body"});
  EXPECT_EQ(row.alternate_style_names, std::vector<std::string>{"zebra"});
  EXPECT_EQ(row.alternate_style->background_color, "#eeeeee");
  ASSERT_EQ(row.conditional_styles.size(), 2u);
  EXPECT_EQ(row.conditional_styles[0].when.key, "overdue");
  // The bare `true` is kept as a boolean in `EqualsValue`, not as the text "true".
  EXPECT_EQ(row.conditional_styles[0].when.equals, EqualsValue{true});
  EXPECT_EQ(row.conditional_styles[0].style_names, std::vector<std::string>{"alert"});
  EXPECT_EQ(row.conditional_styles[0].style->color, "#ff0000");
  // The one-element sequence holds only `when`.
  EXPECT_EQ(row.conditional_styles[1].when.key, "status");
  EXPECT_TRUE(row.conditional_styles[1].style_names.empty());
  // Values left off the end of the sequence take defaults, so the condition's style exists and is
  // empty.
  EXPECT_TRUE(row.conditional_styles[1].style->is_empty());

  // More than 16 conditions read; what takes effect is validation's and layout's.
  std::string many = "row: {conditionalStyles: [";
  // Each round appends an entry with a comma after it, so the list ends in `{when: {key: k16}},]`.
  // YAML allows that trailing comma in a flow sequence and it adds no entry, which leaves exactly
  // 17.
  for (int i = 0; i < 17; ++i) many += "{when: {key: k" + std::to_string(i) + "}},";
  many += "]}";
  EXPECT_EQ(table_of(table_with(many)).row.conditional_styles.size(), 17u);
}

TEST(TableItem, Failures) {
  // These three strings hold the key lists for the table, its columns and its rows, in the order
  // the sequence forms use. Adding or moving a key in a record means changing the list here and
  // the element counts in the cases below.
  const std::string table_keys =
      "one of `id`, `visible`, `box`, `data`, `columns`, `row`, `autoPageBreak`, `repeatHeader`, `keepTogether`, "
      "`emptyBehavior`, `header`, `headerGroups`, `mergeEmptyCells`, `cellPadding`, `styleNames`, `style`";
  const std::string column_keys =
      "one of `id`, `label`, `type`, `fit`, `data`, `cell`, `width`, `styleNames`, `style`";
  const std::string row_keys =
      "one of `minHeight`, `height`, `styleNames`, `style`, `alternateStyleNames`, `alternateStyle`, "
      "`conditionalStyles`";
  // Keys that fall back to a default when left out, such as `row`, `styleNames` and `style`, still
  // reject null. Short sequences name the position of the first required value missing: `[table]`
  // gives 3, since `id`, `visible` and `box` may be omitted and `data` comes fourth, and a header
  // group written `[]` gives 1, because `label` is optional and `span` is not. Long ones give the
  // count found, such as 17 for 16. A column's `cell` is always a container, so `type` is an
  // unknown key inside it.
  const model::testing::ItemFailure cases[] = {
      // the table
      {"{type: table}", "missing field `data`"},
      {"{type: table, data: {key: items}}", "missing field `columns`"},
      {"{type: table, data: items, columns: []}", "invalid type: string \"items\", expected struct Binding"},
      {"{type: table, data: ~, columns: []}", "invalid type: unit value, expected struct Binding"},
      {"{type: table, data: {key: items}, columns: ~}", "invalid type: unit value, expected a sequence"},
      {table_with("row: ~"), "invalid type: unit value, expected struct RowSpec"},
      {table_with("headerGroups: ~"), "invalid type: unit value, expected a sequence"},
      {table_with("styleNames: ~"), "invalid type: unit value, expected a sequence"},
      {table_with("style: ~"), "invalid type: unit value, expected struct Style"},
      {table_with("cellPadding: 4pt"), "invalid type: string \"4pt\", expected f64"},
      {table_with("cellPadding: '6'"), "invalid type: string \"6\", expected f64"},
      {table_with("autoPageBreak: 'no'"), "invalid type: string \"no\", expected a boolean"},
      {table_with("emptyBehavior: Reserve"), "unknown variant `Reserve`, expected `collapse` or `reserve`"},
      {table_with("emptyBehavior: {reserve: 1}"), "invalid type: integer `1`, expected unit"},
      {table_with("emptyBehavior: {}"), "invalid value: map, expected map with a single key"},
      {table_with("emptyBehavior: [reserve]"), "invalid type: sequence, expected string or map"},
      {table_with("rows: {}"), "unknown field `rows`, expected " + table_keys},
      {"[table, t, ~, ~]", "invalid length 3, expected struct TableItem with 16 elements"},
      {"[table]", "invalid length 3, expected struct TableItem with 16 elements"},
      {"[table, t, ~, ~, {key: items}]", "invalid length 4, expected struct TableItem with 16 elements"},
      {"[table, t, ~, ~, {key: items}, [], {}, ~, ~, ~, ~, ~, [], ~, ~, [], {}, x]",
       "invalid length 17, expected 16 elements in sequence"},
      // columns
      {"{type: table, data: {key: items}, columns: [qty]}", "invalid type: string \"qty\", expected struct Column"},
      {"{type: table, data: {key: items}, columns: [~]}", "invalid type: unit value, expected struct Column"},
      {"{type: table, data: {key: items}, columns: [{label: 2024}]}",
       "invalid type: integer `2024`, expected a string"},
      {"{type: table, data: {key: items}, columns: [{type: QR}]}",
       "unknown variant `QR`, expected one of `text`, `qr_code`, `image`"},
      {"{type: table, data: {key: items}, columns: [{fit: fill}]}",
       "unknown variant `fill`, expected one of `contain`, `stretch`, `cover`, `none`"},
      {"{type: table, data: {key: items}, columns: [{width: 1fr}]}",
       "invalid length `1fr`: expected a number (pt) or a `%`/`pt`/`mm`/`cm`/`in`/`em`/`rem` suffixed string"},
      {"{type: table, data: {key: items}, columns: [{style: ~}]}",
       "invalid type: unit value, expected struct Style"},
      {"{type: table, data: {key: items}, columns: [{styleNames: ~}]}",
       "invalid type: unit value, expected a sequence"},
      {"{type: table, data: {key: items}, columns: [{key: qty}]}", "unknown field `key`, expected " + column_keys},
      {"{type: table, data: {key: items}, columns: [[a, b, ~, ~, ~, ~, ~, [], {}, x]]}",
       "invalid length 10, expected 9 elements in sequence"},
      {"{type: table, data: {key: items}, columns: [{cell: {type: container}}]}",
       "unknown field `type`, expected one of `id`, `visible`, `box`, `styleNames`, `style`, `items`"},
      // header and groups
      {table_with("header: {hidden: true}"),
       "unknown field `hidden`, expected one of `height`, `styleNames`, `style`, `visuallyHidden`"},
      {table_with("header: [~, [], ~, false, x]"), "invalid length 5, expected 4 elements in sequence"},
      {table_with("header: {styleNames: ~}"), "invalid type: unit value, expected a sequence"},
      {table_with("header: 5"), "invalid type: integer `5`, expected struct TableHeaderSpec"},
      {table_with("headerGroups: [{span: 2, style: ~}]"), "invalid type: unit value, expected struct Style"},
      {table_with("headerGroups: [{label: Amount}]"), "missing field `span`"},
      {table_with("headerGroups: [{span: -1}]"), "invalid value: integer `-1`, expected usize"},
      {table_with("headerGroups: [{span: 2.5}]"), "invalid type: floating point `2.5`, expected usize"},
      {table_with("headerGroups: [{span: '2'}]"), "invalid type: string \"2\", expected usize"},
      {table_with("headerGroups: [[Amount]]"), "invalid length 1, expected struct HeaderGroup with 4 elements"},
      {table_with("headerGroups: [[]]"), "invalid length 1, expected struct HeaderGroup with 4 elements"},
      {table_with("headerGroups: [[a, 1, [], {}, x]]"), "invalid length 5, expected 4 elements in sequence"},
      {table_with("headerGroups: [{span: 1, colspan: 2}]"),
       "unknown field `colspan`, expected one of `label`, `span`, `styleNames`, `style`"},
      // rows and conditions
      {table_with("row: {minheight: 30}"), "unknown field `minheight`, expected " + row_keys},
      {table_with("row: {styleNames: ~}"), "invalid type: unit value, expected a sequence"},
      {table_with("row: {alternateStyleNames: ~}"), "invalid type: unit value, expected a sequence"},
      {table_with("row: {alternateStyle: ~}"), "invalid type: unit value, expected struct Style"},
      {table_with("row: {conditionalStyles: ~}"), "invalid type: unit value, expected a sequence"},
      {table_with("row: 30"), "invalid type: integer `30`, expected struct RowSpec"},
      {table_with("row: [~, ~, [], {}, [], {}, [], x]"), "invalid length 8, expected 7 elements in sequence"},
      {table_with("row: {conditionalStyles: [{styleNames: [a]}]}"), "missing field `when`"},
      {table_with("row: {conditionalStyles: [[]]}"),
       "invalid length 0, expected struct RowConditionalStyle with 3 elements"},
      {table_with("row: {conditionalStyles: [{when: {key: a}, if: {}}]}"),
       "unknown field `if`, expected one of `when`, `styleNames`, `style`"},
      {table_with("row: {conditionalStyles: [{when: ~}]}"), "invalid type: unit value, expected struct MarkBinding"},
      {table_with("row: {conditionalStyles: [{when: {key: a}}, x]}"),
       "invalid type: string \"x\", expected struct RowConditionalStyle"},
      {table_with("row: {conditionalStyles: [[{key: a}, [], {}, x]]}"),
       "invalid length 4, expected 3 elements in sequence"},
  };
  model::testing::expect_items_fail(cases);
}

}  // namespace
}  // namespace vornask::model
