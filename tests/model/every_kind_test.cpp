/*
 * Reads one template holding an item of every kind and checks the result in three ways. The first
 * test looks at the typed model, the second reads the body items again from the generic YAML tree
 * and compares them with the typed ones, and the third records the order, paths and data keys that
 * walk_template reports. They share the template text, and each reads it afresh. Body positions
 * are used as fixed indexes, so moving or adding an item there means adjusting the checks on all
 * three sides.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "model/item.hpp"
#include "model/reading.hpp"
#include "model/template.hpp"
#include "model/walk.hpp"
#include "platform/yaml/node.hpp"
#include "platform/yaml/read.hpp"
#include "model/readers.hpp"

namespace vornask::model {
namespace {

namespace yaml = platform::yaml;

// One item of every kind in the body, in kind-list order, with the larger
// kinds nesting further items through their containers.
constexpr std::string_view every_kind = R"(
name: every kind
sections:
  header:
    items:
      - {type: page_number}
      - type: container
        items: [{type: text, text: head}]
  body:
    type: flow
    items:
      - {type: text, text: hello}
      - {type: rect, box: {w: 10, h: 10}}
      - {type: line, from: {x: 0, y: 0}, to: {x: 10, y: 0}}
      - type: table
        data: {key: lines}
        columns:
          - {label: Item, data: {key: name}}
          - label: Detail
            cell:
              items:
                - {type: text, text: '{note}'}
                - {type: container, items: [{type: checkbox, data: {key: done}}]}
        headerGroups: [{label: All, span: 2}]
        row: {conditionalStyles: [{when: {key: late}, style: {color: '#ff0000'}}]}
      - {type: page_number}
      - {type: image, src: logo.png}
      - type: container
        items:
          - type: container
            items: [{type: text, text: inner}]
      - type: repeat
        data: {key: labels}
        grid: {columns: 2, rows: 5}
        cell:
          items: [{type: char_grid, grid: [5, 1], data: {key: code}}]
      - type: repeat_flow
        data: {key: cards}
        item:
          items: [{type: qr_code, data: {key: url}}]
      - {type: qr_code, text: hi}
      - {type: list, data: {key: tags}}
      - {type: page_break}
      - {type: char_grid, text: abc, grid: {charsPerLine: 20, lines: 10}}
      - {type: ellipse, anchor: a}
      - {type: checkbox, checked: true}
)";

TEST(EveryKind, TemplateReadsIntoTheModel) {
  const Template t = model::testing::read_ok(every_kind);
  const ItemList& body = t.sections.body.items();
  // Sizes are compared with the list of kind names, so a kind added to that list without a sample
  // in the template fails here. The loop then relies on sample i having the name at position i.
  ASSERT_EQ(body.size(), item_kind_names.size());
  for (std::size_t i = 0; i < body.size(); ++i) EXPECT_EQ(body[i].kind_name(), item_kind_names[i]) << i;

  // Index 3 is the table. Its variant alternative is an Owned wrapper, so it is taken out with
  // std::get and dereferenced.
  const TableItem& table = *std::get<Owned<TableItem>>(body[3].value);
  ASSERT_EQ(table.columns.size(), 2u);
  // Column 1 has a cell with items of its own, whereas column 0 has just a data key. The assertion
  // guards the dereference that follows.
  ASSERT_TRUE(table.columns[1].cell);
  const ItemList& cell = table.columns[1].cell->items;
  ASSERT_EQ(cell.size(), 2u);
  EXPECT_EQ(cell[0].kind(), ItemKind::text);
  const auto& nested = cell[1].get<ContainerItem>();
  ASSERT_EQ(nested.items.size(), 1u);
  EXPECT_EQ(nested.items[0].kind(), ItemKind::checkbox);
  EXPECT_EQ(table.header_groups.size(), 1u);
  EXPECT_EQ(table.row.conditional_styles.size(), 1u);

  const auto& repeat = body[7].get<RepeatItem>();
  ASSERT_EQ(repeat.cell.items.size(), 1u);
  // The sample writes the grid as the sequence `[5, 1]`, so the first element, 5, must land in
  // chars_per_line.
  EXPECT_EQ(repeat.cell.items[0].get<CharGridItem>().grid.chars_per_line, 5u);
  const auto& flow = body[8].get<RepeatFlowItem>();
  ASSERT_EQ(flow.item.items.size(), 1u);
  EXPECT_EQ(flow.item.items[0].kind(), ItemKind::qr_code);

  ASSERT_TRUE(t.sections.header);
  ASSERT_EQ(t.sections.header->items.size(), 2u);
  EXPECT_EQ(t.sections.header->items[1].get<ContainerItem>().items.size(), 1u);
}

// Parsing re-reads items from its generic tree to locate a failure; that read
// must give the same records as the typed read.
TEST(EveryKind, GenericTreeReadAgreesWithTheTypedRead) {
  const Template t = model::testing::read_ok(every_kind);
  // The tree nodes used below are reached through this document, so it has to stay in scope until
  // the loop is done.
  auto doc = yaml::parse(every_kind);
  ASSERT_TRUE(doc);
  const yaml::Node* items = doc->root().find("sections")->find("body")->find("items");
  ASSERT_NE(items, nullptr);
  // Equal sizes must be established first, because the loop uses one index for both the tree and
  // the typed list.
  ASSERT_EQ(items->size(), t.sections.body.items().size());
  for (std::size_t i = 0; i < items->size(); ++i) {
    auto item = yaml::read_tree(items->element(i), read_item);
    ASSERT_TRUE(item) << i << ": " << item.error().message();
    EXPECT_EQ(*item, t.sections.body.items()[i]) << i;
  }
}


// Every item once, each before its nested lists, with its path and the data
// key of the innermost repeat, repeat flow or table around it.
TEST(EveryKind, WalkVisitsEachItemWithItsPathAndElement) {
  const Template t = model::testing::read_ok(every_kind);
  // Each visit adds one line, with ` @key` only when there is an element. Comparing the whole
  // string therefore catches a wrong path or key as well as a skipped, repeated or misplaced
  // visit.
  std::string seen;
  walk_template(t, [&](const Item&, const std::string& path, std::optional<std::string_view> element) {
    seen += path;
    if (element) seen += " @" + std::string(*element);
    seen += "\n";
  });
  const std::string b = "sections.body.items";
  // The header comes before the body. The table itself has no key, but the items in its cell carry
  // `@lines`, and so does the checkbox one container further down, since a container passes the
  // surrounding key on. The nested containers under `[6]` have no repeat or table around them and
  // so no key.
  const std::string expected = "sections.header.items[0]\n"
                               "sections.header.items[1]\n"
                               "sections.header.items[1].items[0]\n" +
                               b + "[0]\n" + b + "[1]\n" + b + "[2]\n" + b + "[3]\n" +
                               b + "[3].columns[1].cell.items[0] @lines\n" +
                               b + "[3].columns[1].cell.items[1] @lines\n" +
                               b + "[3].columns[1].cell.items[1].items[0] @lines\n" +
                               b + "[4]\n" + b + "[5]\n" + b + "[6]\n" + b + "[6].items[0]\n" +
                               b + "[6].items[0].items[0]\n" + b + "[7]\n" + b + "[7].cell.items[0] @labels\n" +
                               b + "[8]\n" + b + "[8].item.items[0] @cards\n" + b + "[9]\n" + b + "[10]\n" +
                               b + "[11]\n" + b + "[12]\n" + b + "[13]\n" + b + "[14]\n";
  EXPECT_EQ(seen, expected);

  // Lists one level down only: column 0 has no cell, so a single list comes back, and its size of
  // 2 leaves out the checkbox nested inside the second item. The given prefix `t` starts the path.
  const auto lists = nested_lists(t.sections.body.items()[3], "t");
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].path, "t.columns[1].cell.items");
  EXPECT_EQ(lists[0].items.size(), 2u);
  EXPECT_EQ(lists[0].element, std::optional<std::string_view>("lines"));
}

}  // namespace
}  // namespace vornask::model
