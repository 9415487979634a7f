/*
 * Checks which definitions texts parse_definitions accepts, the text and location of its refusals,
 * and what an accepted text holds. Inputs are either literals or come from generators that build a
 * text just inside or just past a limit: 16 levels, 4096 schema nodes, 256 enum entries. `failure`
 * turns a result into one comparable string, and `ok` hands over the parsed value for closer
 * inspection. The last two tests skip parsing and call Schema and FieldType directly.
 */
#include "parse/definitions/definitions.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vornask::parse {
namespace {


// A located failure as displayed: path and detail are clipped to 200 characters.
std::string located(const std::string& path, const std::string& detail) {
  using diagnostics::sanitize_marked;
  return "failed to parse definitions at `" + sanitize_marked(path, 200) + "`: " + sanitize_marked(detail, 200);
}

// The tail of the unknown-field message for a property. It is far longer than 200 characters, so
// cases that use it have to go through `located`, which clips the detail as the real error does.
const std::string schema_keys =
    "one of `type`, `format`, `title`, `description`, `example`, `enum`, `minLength`, `maxLength`, `minimum`, "
    "`maximum`, `minItems`, `maxItems`, `required`, `properties`, `items`, `currency`, `precision`, `unit`, "
    "`placeholder`, `displayFormat`, `displayFormats`, `recommendedStyle`";

// Success becomes the marker `<ok>`, so accepted and refused texts can share one table of expected
// strings.
std::string failure(const std::string& text) {
  auto r = parse_definitions(text);
  if (r) return "<ok>";
  return r.error().to_string();
}

// A refused text is recorded as a test failure and replaced by empty Definitions, so callers get a
// value either way.
Definitions ok(const std::string& text) {
  auto r = parse_definitions(text);
  EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().to_string());
  return r ? std::move(*r) : Definitions{};
}

// A property chain `a` nested `levels` deep through `properties`.
std::string nested_objects(int levels) {
  std::string text = "type: object\nproperties:\n";
  std::string indent = "  ";
  // Each round opens one object and its `properties`, then indents by four more spaces so the next
  // `a` lands inside it. The closing `{}` gives the innermost object an empty `properties`; with
  // no rounds it belongs to the root.
  for (int i = 0; i < levels; ++i) {
    text += indent + "a:\n" + indent + "  type: object\n" + indent + "  properties:\n";
    indent += "    ";
  }
  return text + indent + "{}\n";
}

std::string flat_properties(int count) {
  std::string text = "type: object\nproperties:\n";
  // Numbering from 10000 gives every name five digits for the counts used here, so sorting by key
  // equals counting order. Property number n is `p` followed by 9999 + n, which lets a test name
  // the one that passes a limit.
  for (int i = 0; i < count; ++i) text += "  p" + std::to_string(10000 + i) + ": {type: string}\n";
  return text;
}

std::string enum_of(int count) {
  std::string text = "type: object\nproperties:\n  e:\n    type: string\n    enum: [";
  for (int i = 0; i < count; ++i) text += (i ? ", " : "") + std::to_string(i);
  return text + "]\n";
}

// On a string property, an empty `required` or `properties` is tolerated and a filled one refused;
// when both are filled, `properties` is reported first. The list `[1, 2]` passes as a plain enum
// entry but not as the `value` of a labelled one. `precision` has to be an integer that fits 32
// bits: 4294967295 passes and 4294967296 fails, while `2.0` and `'2'` are refused by type.
TEST(ParseDefinitions, RefusesShapesWithTheirTexts) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"type: object\n", "<ok>"},
      {"type: array\n", "failed to parse definitions at `type`: the definitions root must be `type: object` with `properties`"},
      {"type: object\nrequired: [a]\n",
       "failed to parse definitions at `required`: `required` names a key that is not a declared property"},
      {"type: object\nproperties:\n  p:\n    type: object\n    required: [a]\n",
       "failed to parse definitions at `properties.p`: `required` names a key that is not a declared property"},
      {"type: object\nproperties:\n  s: {type: string, properties: {}, required: []}\n", "<ok>"},
      {"type: object\nproperties:\n  s: {type: string, required: [x]}\n",
       "failed to parse definitions at `properties.s`: `required` requires `type: object`"},
      {"type: object\nproperties:\n  s: {type: string, required: [x], properties: {x: {type: string}}}\n",
       "failed to parse definitions at `properties.s`: `properties` requires `type: object`"},
      {"type: object\nproperties:\n  s: {type: string, items: {type: string}}\n",
       "failed to parse definitions at `properties.s`: `items` requires `type: array`"},
      {"type: object\nproperties:\n  e: {type: string, enum: [{value: [1, 2], label: x}]}\n",
       "failed to parse definitions at `properties.e`: a labeled `enum` entry needs a scalar `value`"},
      {"type: object\nproperties:\n  e: {type: string, enum: [[1, 2]]}\n", "<ok>"},
      // The typed read, located at the failing node.
      {"type: object\nproperties:\n  a:\n", "failed to parse definitions at `properties.a`: missing field `type`"},
      {"type: object\nproperties:\n  a: {type: String}\n",
       "failed to parse definitions at `properties.a.type`: unknown variant `String`, expected one of `string`, "
       "`number`, `integer`, `boolean`, `object`, `array`"},
      {"type: object\nproperties:\n  a: {type: string, nullable: true}\n",
       located("properties.a.nullable", "unknown field `nullable`, expected " + schema_keys)},
      {"type: object\nextra: 1\n",
       "failed to parse definitions at `extra`: unknown field `extra`, expected one of `version`, `type`, `title`, "
       "`description`, `required`, `properties`"},
      {"- 1\n", "failed to parse definitions at `.`: invalid type: sequence, expected struct Definitions"},
      {"", "failed to parse definitions at `.`: missing field `type`"},
      {"type: object\nproperties:\n  status: {type: string, enum: [a, {value: b}]}\n",
       "failed to parse definitions at `properties.status.enum[1]`: missing field `label`"},
      {"type: object\nproperties:\n  status: {type: string, enum: [{value: b, label: B, x: 1}]}\n",
       "failed to parse definitions at `properties.status.enum[0]`: unknown field `x`, expected `value` or `label`"},
      {"type: object\nproperties:\n  status: {type: string, enum: [{value: b, label: 5}]}\n",
       "failed to parse definitions at `properties.status.enum[0]`: invalid type: integer `5`, expected a string"},
      {"type: object\nproperties:\n  status: {type: string, enum: [{value: b, label: ''}]}\n", "<ok>"},
      {"type: object\nproperties:\n  n: {type: number, precision: -1}\n",
       "failed to parse definitions at `properties.n.precision`: invalid value: integer `-1`, expected u32"},
      {"type: object\nproperties:\n  n: {type: number, precision: 2.0}\n",
       "failed to parse definitions at `properties.n.precision`: invalid type: floating point `2.0`, expected u32"},
      {"type: object\nproperties:\n  n: {type: number, precision: '2'}\n",
       "failed to parse definitions at `properties.n.precision`: invalid type: string \"2\", expected u32"},
      {"type: object\nproperties:\n  n: {type: number, precision: 4294967296}\n",
       "failed to parse definitions at `properties.n.precision`: invalid value: integer `4294967296`, expected u32"},
      {"type: object\nproperties:\n  n: {type: number, precision: 4294967295}\n", "<ok>"},
      {"type: object\nproperties:\n  o: {type: object, required: ~}\n",
       "failed to parse definitions at `properties.o.required`: invalid type: unit value, expected a sequence"},
      {"type: object\nproperties:\n  o: {type: object, properties: ~}\n",
       "failed to parse definitions at `properties.o.properties`: invalid type: unit value, expected a map"},
      {"type: object\nproperties:\n  d: {type: string, displayFormats: [{label: x}]}\n",
       "failed to parse definitions at `properties.d.displayFormats[0]`: missing field `id`"},
      {"type: object\nproperties:\n  d: {type: string, displayFormats: [short]}\n",
       "failed to parse definitions at `properties.d.displayFormats[0]`: invalid type: string \"short\", expected "
       "struct FormatVariant"},
      // The retired form wins over whatever else failed, at the root only.
      {"groups: []\ntype: object\nproperties: {}\n",
       "failed to parse definitions at `groups`: the `groups` list is the retired v1 form; definitions now use the "
       "OpenAPI-schema shape (`type: object` + `properties`) — see docs/engine/definitions.md"},
      {"groups: [\n", "<yaml>"},
      {"type: object\nproperties:\n  p: {type: object, groups: []}\n",
       located("properties.p.groups", "unknown field `groups`, expected " + schema_keys)},
      {"type: object\nx: .nan\n", "definitions contains non-finite numbers (NaN/Infinity), which are not allowed"},
  };
  for (const auto& c : cases) {
    const std::string got = failure(c.text);
    // `<yaml>` marks a text that isn't valid YAML. Only the prefix is compared, since the rest is
    // the YAML reader's own wording. The broken `groups: [` ends here, so the message about the
    // retired form needs a text that can be read.
    if (c.expected == "<yaml>") {
      EXPECT_TRUE(got.starts_with("failed to parse YAML/JSON: ")) << got;
    } else {
      EXPECT_EQ(got, c.expected) << c.text;
    }
  }
}

TEST(ParseDefinitions, LocatedErrorsKeepTheReaderPosition) {
  auto r = parse_definitions("type: object\nproperties:\n  a: {type: string, nullable: true}\n");
  ASSERT_FALSE(r);
  const auto d = r.error().to_diagnostic();
  EXPECT_EQ(d.path, "properties.a.nullable");
  EXPECT_EQ(d.args.at("line").render(), "3");
  EXPECT_FALSE(d.args.contains("key"));
}

TEST(ParseDefinitions, DepthAllowsSixteenLevels) {
  EXPECT_EQ(failure(nested_objects(16)), "<ok>");
  std::string path = "properties.a";
  // Starts with one level and adds 16, so the path names level 17, the first one refused. At 220
  // characters it is over the clipping limit, which is why the expected text is built with
  // `located`.
  for (int i = 1; i < 17; ++i) path += ".properties.a";
  EXPECT_EQ(failure(nested_objects(17)), located(path, "schema nests deeper than 16 levels"));
  // Arrays count through `items`; the key sorting first is reported first.
  std::string value = "{type: string}";
  // Wraps the string in 17 arrays. The outermost is the property itself at level 1, so level 17 is
  // reached after 16 steps through `items`, matching the loop below. `z` is written before `b`,
  // yet `b` is the one reported.
  for (int i = 0; i < 17; ++i) value = "{type: array, items: " + value + "}";
  const std::string text = "type: object\nproperties:\n  z: " + value + "\n  b: " + value + "\n";
  std::string expected = "properties.b";
  for (int i = 0; i < 16; ++i) expected += ".items";
  EXPECT_EQ(failure(text), "failed to parse definitions at `" + expected + "`: schema nests deeper than 16 levels");
}

TEST(ParseDefinitions, CountsNodesAndEnumEntries) {
  EXPECT_EQ(failure(flat_properties(4096)), "<ok>");
  // The root isn't counted: 4096 properties pass, and the error names number 4097, which is
  // `p14096`.
  EXPECT_EQ(failure(flat_properties(4097)),
            "failed to parse definitions at `properties.p14096`: definitions declare more than 4096 schema nodes");
  EXPECT_EQ(failure(enum_of(256)), "<ok>");
  EXPECT_EQ(failure(enum_of(257)), "failed to parse definitions at `properties.e`: `enum` lists more than 256 values");
}

TEST(ParseDefinitions, ReadsEnumMembersAndKeys) {
  const auto d = ok(
      "type: object\nproperties:\n  b: {type: string}\n  B: {type: string}\n"
      "  a:\n    type: string\n    enum: [a, {value: b, label: B}, 3, null, [1, 2]]\n"
      "    minimum: 3\n    required:\n    displayFormats: [{id: short}]\n"
      "    example: {x: [1, {y: z}]}\n");
  std::vector<std::string> keys;
  for (const auto& [k, _] : d.properties) keys.push_back(k);
  // Keys are case-sensitive and come out in byte order, with the capital `B` ahead of `a`, not in
  // the order written.
  EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "b"}));
  const Schema& a = d.properties.at("a");
  ASSERT_TRUE(a.enum_.has_value());
  ASSERT_EQ(a.enum_->size(), 5u);
  EXPECT_EQ(std::get<std::string>((*a.enum_)[0].value().v), "a");
  // `labeled` gives a pointer that is null for a plain entry, so it is asserted before the label
  // is read.
  ASSERT_NE((*a.enum_)[1].labeled(), nullptr);
  EXPECT_EQ((*a.enum_)[1].labeled()->label, "B");
  // Entries keep their own JSON type although the property is a string: 3 stays an unsigned
  // integer, null is a real entry, and `[1, 2]` is one entry holding an array.
  EXPECT_EQ(std::get<std::uint64_t>((*a.enum_)[2].value().v), 3u);
  EXPECT_TRUE(std::holds_alternative<std::nullptr_t>((*a.enum_)[3].value().v));
  EXPECT_TRUE(std::holds_alternative<platform::json::Array>((*a.enum_)[4].value().v));
  EXPECT_EQ(a.minimum, 3.0);
  EXPECT_TRUE(a.required.empty());
  ASSERT_EQ(a.display_formats.size(), 1u);
  EXPECT_FALSE(a.display_formats[0].label.has_value());

  // An empty list and null differ for `enum`: `[]` is present with no entries, `~` is absent.
  const auto empty = ok("type: object\nproperties:\n  x: {type: string, enum: []}\n  y: {type: string, enum: ~}\n");
  EXPECT_TRUE(empty.properties.at("x").enum_.has_value());
  EXPECT_FALSE(empty.properties.at("y").enum_.has_value());
}

// `ignored` is set where a format known for one type is put on another, such as `currency` on a
// string or `date` on a number; the field then keeps the type it has without a format. An unknown
// string format such as `email` also falls back to string but isn't flagged. `datetime` is no
// schema format, only `date-time` is.
TEST(SchemaMapped, MapsTypeAndFormatToFieldType) {
  const struct {
    const char* type;
    const char* format;  // empty: none
    FieldType field_type;
    bool ignored;
  } cases[] = {
      {"string", "date-time", FieldType::datetime, false}, {"string", "datetime", FieldType::string, false},
      {"string", "email", FieldType::string, false},       {"string", "date", FieldType::date, false},
      {"string", "image", FieldType::image, false},        {"string", "currency", FieldType::string, true},
      {"integer", "currency", FieldType::currency, false}, {"number", "quantity", FieldType::quantity, false},
      {"number", "percentage", FieldType::percentage, false}, {"number", "date", FieldType::number, true},
      {"boolean", "percentage", FieldType::boolean, true}, {"array", "image", FieldType::string, true},
      {"object", "", FieldType::string, false},            {"integer", "", FieldType::number, false},
  };
  for (const auto& c : cases) {
    Schema node;
    // The dereference needs a known schema type name, so a new row has to use one of those the
    // parser accepts.
    node.type = *SchemaType::from_name(c.type);
    if (*c.format) node.format = c.format;
    const auto m = node.mapped();
    EXPECT_EQ(m.field_type, c.field_type) << c.type << " " << c.format;
    EXPECT_EQ(m.format_ignored, c.ignored) << c.type << " " << c.format;
  }
}

// These are field type names, not schema words: `datetime` is accepted here and `date-time` isn't,
// the reverse of a schema's `format`. `integer` is refused because it is a schema type that maps
// to the field type `number`.
TEST(FieldTypeNames, ReadBackExactly) {
  EXPECT_EQ(FieldType::from_name("datetime"), FieldType(FieldType::datetime));
  for (const char* name : {"date-time", "Date", "integer", ""}) EXPECT_FALSE(FieldType::from_name(name)) << name;
  EXPECT_EQ(FieldType(FieldType::percentage).name(), "percentage");
}

}  // namespace
}  // namespace vornask::parse
