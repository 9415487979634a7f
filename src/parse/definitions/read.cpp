/*
 * Describes the definitions document as a set of composable YAML readers, one record per
 * structure, that fill the typed structs. Small readers cover the values with their own rules:
 * free JSON, type keywords and enum members. The schema record refers to SchemaReader for
 * `properties` and `items`, and SchemaReader runs that same record, so nested schemas are read by
 * recursion. The readers set no nesting limit themselves and rely on the depth check that
 * parse_definitions passes along with them. Rules that span several keys are left to check_shape.
 */
#include "parse/definitions/read.hpp"

#include <memory>

#include "parse/params.hpp"
#include "platform/yaml/choice.hpp"
#include "platform/yaml/record.hpp"

namespace vornask::parse {

namespace yaml = platform::yaml;

namespace {

// Any value, as the generic JSON value the schema keeps.
struct JsonReader {
  yaml::Result<JsonValue> operator()(yaml::Input in) const {
    auto v = to_json(in.node());
    if (!v) return yaml::fail(std::move(v.error()));
    return std::move(*v);
  }
};

// The keyword's position in `names` is its enum value, so the names must stay in the order of
// SchemaTypeValue.
constexpr auto schema_type_keywords = yaml::Keywords<SchemaTypeValue, SchemaType::names.size()>{SchemaType::names};

// A collection in place of the keyword names the enumeration it expected.
struct SchemaTypeReader {
  yaml::Result<SchemaType> operator()(yaml::Input in) const {
    // Only an untagged collection is caught here; a tagged one goes on to the keyword reader,
    // which reports it in its own way.
    if (in.node().is_collection() && !in.node().tagged()) return yaml::fail(in.invalid_type("enum SchemaType"));
    auto v = schema_type_keywords(in);
    if (!v) return yaml::fail(std::move(v.error()));
    return SchemaType(*v);
  }
};

constexpr auto labeled_enum_value =
    yaml::record<LabeledEnumValue>("LabeledEnumValue", yaml::required("value", &LabeledEnumValue::value, JsonReader{}),
                                   yaml::required("label", &LabeledEnumValue::label, yaml::text));

// A member is a labeled pair exactly when it is a mapping; the pair is read
// from the member's value, so its failures stop at the member.
struct EnumEntryReader {
  // The whole member is converted to JSON first, so a value that cannot be converted fails before
  // its shape matters. `- red` becomes a bare entry, while `- {value: 1, label: One}` is read a
  // second time as a pair.
  yaml::Result<EnumEntry> operator()(yaml::Input in) const {
    auto value = JsonReader{}(in);
    if (!value) return yaml::fail(std::move(value.error()));
    if (in.kind() != yaml::Kind::Mapping) return EnumEntry{std::move(*value)};
    auto pair = yaml::read_tree(in.node(), labeled_enum_value);
    // Rebuilt from the message alone, which drops any location the inner error carried; the
    // enclosing readers then place it at the member.
    if (!pair) return yaml::fail(yaml::Error(pair.error().message()));
    return EnumEntry{std::move(*pair)};
  }
};

constexpr auto format_variant =
    yaml::record<FormatVariant>("FormatVariant", yaml::required("id", &FormatVariant::id, yaml::text),
                                yaml::optional("label", &FormatVariant::label, yaml::text));

// Schema holds `items` through a pointer because a type cannot contain itself by value, so the
// node that was read is moved to the heap. An absent `items` leaves that pointer null.
struct BoxedSchemaReader {
  yaml::Result<std::unique_ptr<Schema>> operator()(yaml::Input in) const {
    auto v = SchemaReader{}(in);
    if (!v) return yaml::fail(std::move(v.error()));
    return std::make_unique<Schema>(std::move(*v));
  }
};

// Keys read with `defaulted` land in plain containers, so an absent `required` and an empty one
// look the same afterwards. `enum` is `optional` instead, because its absence has a meaning of its
// own.
constexpr auto schema_record = yaml::record<Schema>(
    "Schema", yaml::required("type", &Schema::type, SchemaTypeReader{}),
    yaml::optional("format", &Schema::format, yaml::text), yaml::optional("title", &Schema::title, yaml::text),
    yaml::optional("description", &Schema::description, yaml::text),
    yaml::optional("example", &Schema::example, JsonReader{}),
    yaml::optional("enum", &Schema::enum_, yaml::list(EnumEntryReader{})),
    yaml::optional("minLength", &Schema::min_length, yaml::u64),
    yaml::optional("maxLength", &Schema::max_length, yaml::u64),
    yaml::optional("minimum", &Schema::minimum, yaml::f64), yaml::optional("maximum", &Schema::maximum, yaml::f64),
    yaml::optional("minItems", &Schema::min_items, yaml::u64),
    yaml::optional("maxItems", &Schema::max_items, yaml::u64),
    yaml::defaulted("required", &Schema::required, yaml::list(yaml::text)),
    yaml::defaulted("properties", &Schema::properties, yaml::map(SchemaReader{})),
    yaml::optional("items", &Schema::items, BoxedSchemaReader{}),
    yaml::optional("currency", &Schema::currency, yaml::text),
    yaml::optional("precision", &Schema::precision, yaml::u32), yaml::optional("unit", &Schema::unit, yaml::text),
    yaml::optional("placeholder", &Schema::placeholder, yaml::text),
    yaml::optional("displayFormat", &Schema::display_format, yaml::text),
    yaml::defaulted("displayFormats", &Schema::display_formats, yaml::list(format_variant)),
    yaml::optional("recommendedStyle", &Schema::recommended_style, JsonReader{}));

// Any type keyword is accepted at the root here; check_shape is what insists on `object`.
constexpr auto definitions_record = yaml::record<Definitions>(
    "Definitions", yaml::optional("version", &Definitions::version, yaml::text),
    yaml::required("type", &Definitions::type, SchemaTypeReader{}),
    yaml::optional("title", &Definitions::title, yaml::text),
    yaml::optional("description", &Definitions::description, yaml::text),
    yaml::defaulted("required", &Definitions::required, yaml::list(yaml::text)),
    yaml::defaulted("properties", &Definitions::properties, yaml::map(SchemaReader{})));

}  // namespace

yaml::Result<Definitions> DefinitionsReader::operator()(yaml::Input in) const { return definitions_record(in); }

// Defined after schema_record, which already names SchemaReader; the header's declaration is what
// lets the two refer to each other.
yaml::Result<Schema> SchemaReader::operator()(yaml::Input in) const { return schema_record(in); }

}  // namespace vornask::parse
