/*
 * Checks how a definitions text is flattened into a Catalog of dotted paths. Each test parses YAML
 * through catalog_of and then queries the result: values reached only through objects are scalars,
 * while an array becomes a group holding the fields of its rows, and an array inside a row becomes
 * a group of its own. The tests also settle which enum labels survive and what happens when a
 * dotted key collides with a nested one.
 */
#include "parse/catalog/catalog.hpp"

#include <gtest/gtest.h>

#include "parse/definitions/definitions.hpp"

namespace vornask::parse {
namespace {

// A text that fails to parse is recorded with its error and gives an empty Catalog, so the result
// is never dereferenced without a value and the test goes on.
Catalog catalog_of(const std::string& text) {
  auto d = parse_definitions(text);
  EXPECT_TRUE(d.has_value()) << (d ? "" : d.error().to_string());
  return d ? Catalog::from_definitions(*d) : Catalog{};
}

using Kind = ArrayElement::Kind;

TEST(Catalog, FlattensObjectsArraysAndNestedRows) {
  const Catalog c = catalog_of(R"(type: object
properties:
  customer: {type: object, properties: {name: {type: string}}}
  empty: {type: object}
  lines:
    type: array
    items:
      type: object
      properties:
        qty: {type: integer}
        product: {type: object, properties: {code: {type: string}, parts: {type: array, items: {type: string}}}}
        taxes: {type: array, items: {type: object, properties: {rate: {type: number}}}}
  tags: {type: array, items: {type: string, format: date}}
  bag: {type: array}
  grid: {type: array, items: {type: array, items: {type: object, properties: {x: {type: string}}}}}
)");
  EXPECT_NE(c.scalar("customer.name"), nullptr);
  EXPECT_FALSE(c.contains("customer"));
  EXPECT_FALSE(c.contains("empty"));
  // Only `customer.name` counts. Objects have no entry themselves, and row fields are kept in
  // their array's group.
  EXPECT_EQ(c.scalars.size(), 1u);

  ASSERT_NE(c.array_element("lines"), nullptr);
  EXPECT_EQ(c.array_element("lines")->kind, Kind::Object);
  ASSERT_NE(c.array_field("lines", "qty"), nullptr);
  EXPECT_EQ(c.array_field("lines", "qty")->field_type, FieldType::number);
  EXPECT_NE(c.array_field("lines", "product.code"), nullptr);
  // An array inside a row isn't a field of that row. row_array finds it instead, by a path
  // relative to the row, which may pass through objects as `product.parts` does.
  EXPECT_EQ(c.array_field("lines", "taxes"), nullptr);
  EXPECT_TRUE(c.row_array("lines", "taxes"));
  EXPECT_TRUE(c.row_array("lines", "product.parts"));
  EXPECT_FALSE(c.row_array("lines", "qty"));
  EXPECT_NE(c.array_field("lines.taxes", "rate"), nullptr);
  ASSERT_NE(c.array_element("lines.product.parts"), nullptr);
  EXPECT_EQ(c.array_element("lines.product.parts")->kind, Kind::Scalar);

  ASSERT_NE(c.array_element("tags"), nullptr);
  EXPECT_EQ(c.array_element("tags")->kind, Kind::Scalar);
  EXPECT_EQ(c.array_element("tags")->scalar.field_type, FieldType::date);
  EXPECT_EQ(c.array_field("tags", "x"), nullptr);

  EXPECT_TRUE(c.is_array("bag"));
  EXPECT_EQ(c.array_element("bag")->kind, Kind::Opaque);
  EXPECT_TRUE(c.arrays.at("bag").fields.empty());
  // Rows that are arrays themselves aren't flattened, so the inner `x` gets no path, and `grid`
  // adds one group and not two.
  EXPECT_EQ(c.array_element("grid")->kind, Kind::Opaque);
  EXPECT_EQ(c.arrays.size(), 6u);  // lines, lines.taxes, lines.product.parts, tags, bag, grid

  // With a scope, the name is joined to it: `lines` and `taxes` give `lines.taxes`. Without one,
  // `taxes` is looked up as a full path and isn't found.
  EXPECT_EQ(c.resolve_array_path("lines", "taxes"), "lines.taxes");
  EXPECT_EQ(c.resolve_array_path("lines", "qty"), std::nullopt);
  EXPECT_EQ(c.resolve_array_path(std::nullopt, "tags"), "tags");
  EXPECT_EQ(c.resolve_array_path(std::nullopt, "taxes"), std::nullopt);
}

TEST(Catalog, CopiesFieldDetailsAndKeepsLabelsForStringsOnly) {
  const Catalog c = catalog_of(R"(type: object
properties:
  status:
    type: string
    enum: [draft, {value: sent, label: Sent}]
    displayFormats: [{id: short, label: Short}, {id: long}]
    displayFormat: short
    placeholder: "-"
  level: {type: integer, enum: [{value: 1, label: One}, 2]}
  total: {type: number, format: currency, currency: USD, precision: 2}
  weight: {type: number, format: quantity, unit: kg}
)");
  const FieldSpec* status = c.scalar("status");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->enum_values.size(), 2u);
  // Both enum values are kept, but only the entry written with a label adds a pair. On the integer
  // field below, even the labelled entry adds none.
  ASSERT_EQ(status->labels.size(), 1u);
  EXPECT_EQ(status->labels[0].second, "Sent");
  EXPECT_EQ(status->display_formats, (std::vector<std::string>{"short", "long"}));
  EXPECT_EQ(status->display_format, "short");
  EXPECT_EQ(status->placeholder, "-");

  const FieldSpec* level = c.scalar("level");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->enum_values.size(), 2u);
  EXPECT_TRUE(level->labels.empty());

  EXPECT_EQ(c.scalar("total")->field_type, FieldType::currency);
  EXPECT_EQ(c.scalar("total")->currency, "USD");
  EXPECT_EQ(c.scalar("total")->precision, 2u);
  EXPECT_EQ(c.scalar("weight")->unit, "kg");
}

TEST(Catalog, LaterDeclarationWinsOnCollidingPaths) {
  const Catalog c = catalog_of(R"(type: object
properties:
  a: {type: object, properties: {b: {type: number}}}
  a.b: {type: string}
  x: {type: array}
  y: {type: object, properties: {z: {type: string}}}
  y.z: {type: array}
)");
  ASSERT_NE(c.scalar("a.b"), nullptr);
  // Nested `a` then `b` and the literal key `a.b` give the same path; the string declared later
  // replaces the number.
  EXPECT_EQ(c.scalar("a.b")->field_type, FieldType::string);
  // A scalar and an array group may share a path.
  EXPECT_NE(c.scalar("y.z"), nullptr);
  EXPECT_TRUE(c.is_array("y.z"));
  EXPECT_TRUE(c.contains("y.z"));
}

TEST(Catalog, EmptyKeysJoinLikeAnyOther) {
  const Catalog c = catalog_of(R"(type: object
properties:
  rows:
    type: array
    items:
      type: object
      properties:
        "": {type: object, properties: {a: {type: string}, t: {type: array}}}
        b: {type: string}
)");
  EXPECT_NE(c.array_field("rows", ".a"), nullptr);
  EXPECT_EQ(c.array_field("rows", "a"), nullptr);
  EXPECT_NE(c.array_field("rows", "b"), nullptr);
  EXPECT_TRUE(c.row_array("rows", ".t"));
  // The group path is the array's path, a dot and the row path: `rows` and `.t` give `rows..t`,
  // with both dots kept.
  EXPECT_TRUE(c.is_array("rows..t"));
}

}  // namespace
}  // namespace vornask::parse
