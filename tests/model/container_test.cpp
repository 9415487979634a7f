/*
 * Checks how a `container` item and the children inside it are read. One group of tests compares
 * spellings of the same container as whole records, another walks down nested children to see that
 * each level kept its kind and content, and the last pins the failure messages. Children are items
 * themselves, so reading recurses through containers, table cells and repeat cells, and a failure
 * in a child surfaces as the failure of the outermost body item.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "model/container.hpp"
#include "model/item.hpp"
#include "model/item_failures.hpp"
#include "model/reading.hpp"

namespace vornask::model {
namespace {

using model::testing::body_record;
using model::testing::Failure;
using model::testing::in_header;
using model::testing::read_fails;

// Six names in the order of the sequence form, which is why an overlong container sequence is told
// that 6 elements were expected.
constexpr std::string_view container_keys = "one of `id`, `visible`, `box`, `styleNames`, `style`, `items`";

TEST(ContainerItem, EmptyFormsAndNullOptionalKeysReadAsDefault) {
  // Even the bare tag is complete, because a container has no required key. `style: {}` equals
  // leaving the style out, whereas a null style is refused in the failures below.
  for (const char* item : {"{type: container}", "[container]", "[container, ~, ~, ~]",
                           "{type: container, id: ~, visible: ~, box: ~}", "{type: container, style: {}}"}) {
    SCOPED_TRACE(item);
    EXPECT_EQ(body_record<ContainerItem>(item), ContainerItem{});
  }
}

TEST(ContainerItem, KeysAndSequenceFormReadAlike) {
  const ContainerItem mapped = body_record<ContainerItem>(
      "{type: container, id: c, visible: {key: show}, box: {w: 50}, styleNames: [a, b], style: {color: '#112233'}, "
      "items: [{type: text, text: x}]}");
  EXPECT_EQ(mapped.id, "c");
  ASSERT_TRUE(mapped.visible);
  EXPECT_EQ(mapped.visible->key, "show");
  ASSERT_TRUE(mapped.box);
  EXPECT_EQ(mapped.box->w, geometry::Length::pt(50));
  EXPECT_EQ(mapped.style_names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(mapped.style->color, "#112233");
  ASSERT_EQ(mapped.items.size(), 1u);
  EXPECT_EQ(mapped.items[0].kind(), ItemKind::text);

  // After the tag the elements follow the key order: id, visible, box, styleNames, style, items.
  // Comparing with the mapped record covers the children too.
  EXPECT_EQ(body_record<ContainerItem>(
                "[container, c, {key: show}, {w: 50}, [a, b], {color: '#112233'}, [{type: text, text: x}]]"),
            mapped);
}

TEST(ContainerItem, ChildrenNestToAnyDepth) {
  const ContainerItem outer = body_record<ContainerItem>(
      "{type: container, items: [{type: container, id: mid, items: [{type: container, items: "
      "[{type: text, text: deep}]}]}, {type: rect, box: {}}]}");
  ASSERT_EQ(outer.items.size(), 2u);
  // get_if gives null when the item is of another kind, so each pointer is asserted before use;
  // the assertion ends the test instead of letting it dereference null.
  const auto* mid = outer.items[0].get_if<ContainerItem>();
  ASSERT_NE(mid, nullptr);
  EXPECT_EQ(mid->id, "mid");
  ASSERT_EQ(mid->items.size(), 1u);
  const auto* inner = mid->items[0].get_if<ContainerItem>();
  ASSERT_NE(inner, nullptr);
  ASSERT_EQ(inner->items.size(), 1u);
  const auto* text = inner->items[0].get_if<TextItem>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "deep");
  EXPECT_EQ(outer.items[1].kind(), ItemKind::rect);
}

// The reader has no depth limit of its own: whatever the YAML layer admits
// (parsing refuses containers nested deeper than 32 before reading) reads,
// through containers, table column cells and repeat cells alike.
TEST(ContainerItem, NestingAsDeepAsYamlAllowsReads) {
  // The ten levels are three for the repeat (its map, the cell map, the items list), five for the
  // table (its map, the columns list, the column map, the cell map, the items list) and two for
  // the container. Twelve cycles make 120 levels around the leaf.
  constexpr int cycles = 12;  // 10 YAML levels each, under the YAML layer's limit
  std::string item = "{type: text, text: leaf}";
  // The text grows from the inside out, so within a cycle the container ends up outermost, then
  // the table, then the repeat. The loop that unwraps the result must go in that order.
  for (int i = 0; i < cycles; ++i) {
    item = "{type: repeat, data: {key: k}, cell: {items: [" + item + "]}}";
    item = "{type: table, data: {key: k}, columns: [{cell: {items: [" + item + "]}}]}";
    item = "{type: container, items: [" + item + "]}";
  }
  Item read = model::testing::body_item(item);
  for (int i = 0; i < cycles; ++i) {
    const auto& container = read.get<ContainerItem>();
    ASSERT_EQ(container.items.size(), 1u);
    // A table sits in the item's variant behind an Owned wrapper, hence the std::get and the
    // dereference where the other kinds use get.
    const auto& table = *std::get<Owned<TableItem>>(container.items[0].value);
    const auto& repeat = table.columns.at(0).cell->items.at(0).get<RepeatItem>();
    // The child lives inside `read`, so it is copied out first. Assigning straight from it would
    // replace the tree that still holds the source.
    Item next = repeat.cell.items.at(0);
    read = std::move(next);
  }
  EXPECT_EQ(read.get<TextItem>().text, "leaf");
}

TEST(ContainerItem, Failures) {
  const std::string unknown = "unknown field `{}`, expected " + std::string(container_keys);
  // Each call fills the `{}` hole in its own copy of the message, so the shared pattern stays
  // intact for the next key.
  auto unknown_key = [&](std::string_view key) {
    std::string m = unknown;
    m.replace(m.find("{}"), 2, key);
    return m;
  };
  // A null list or style differs from a missing one: leaving the key out gives the default, while
  // writing `~` is a type error. The overlong sequence counts 7 because the tag is not included.
  const model::testing::ItemFailure cases[] = {
      {"{type: container, items: ~}", "invalid type: unit value, expected a sequence"},
      // Nothing after the key is null too inside an item (a band takes it as an empty list).
      {"{type: container, items: }", "invalid type: unit value, expected a sequence"},
      {"{type: container, styleNames: ~}", "invalid type: unit value, expected a sequence"},
      {"{type: container, style: ~}", "invalid type: unit value, expected struct Style"},
      {"{type: container, children: []}", unknown_key("children")},
      {"{type: container, link: {url: 'https://example.com'}}", unknown_key("link")},
      {"[container, a, ~, ~, [], {}, [], x]", "invalid length 7, expected 6 elements in sequence"},
      {"{type: container, items: [5]}", "invalid type: integer `5`, expected internally tagged enum Item"},
      // A failure deep inside the children is the failure of the whole item.
      {"{type: container, items: [{type: container, items: [{type: text, text: 2024}]}]}",
       "invalid type: integer `2024`, expected a string"},
      // Only an item takes `type`; a container in another place does not.
      {"{type: repeat, data: {key: rows}, cell: {type: container}}", unknown_key("type")},
      {"{type: repeat_flow, data: {key: rows}, item: {type: container}}", unknown_key("type")},
      {"{type: repeat, data: {key: rows}, cell: 5}", "invalid type: integer `5`, expected struct ContainerItem"},
  };
  model::testing::expect_items_fail(cases);
  // A band item is tracked down to its own element.
  EXPECT_EQ(read_fails(in_header("{type: container, items: ~}")),
            (Failure{"invalid type: unit value, expected a sequence", "sections.header.items[0]"}));
}

}  // namespace
}  // namespace vornask::model
