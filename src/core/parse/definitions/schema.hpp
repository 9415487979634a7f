// One declared field of the definitions schema, and the engine's field types.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/json/json.hpp"

namespace vornask::core::definitions::schema {

using JsonValue = platform::json::Value;

// The base type keyword of a node. A struct around the enumeration so that
// the keyword's name travels with it.
struct SchemaType {
  enum Value : std::uint8_t { string, number, integer, boolean, object, array };
  Value value = string;

  constexpr SchemaType() = default;
  constexpr SchemaType(Value v) : value(v) {}
  constexpr operator Value() const { return value; }

  std::string_view name() const;
  // Exact, case-sensitive keyword.
  static std::optional<SchemaType> from_name(std::string_view text);
};

// How a bound value of a declared field is formatted.
struct FieldType {
  enum Value : std::uint8_t { string, number, currency, datetime, date, quantity, percentage, boolean, image };
  Value value = string;

  constexpr FieldType() = default;
  constexpr FieldType(Value v) : value(v) {}
  constexpr operator Value() const { return value; }

  std::string_view name() const;
  // Exactly the nine names; "date-time" is a `format` word, not a type name.
  static std::optional<FieldType> from_name(std::string_view text);
};

struct LabeledEnumValue {
  JsonValue value;
  std::string label;
};

// A member of `enum`: a bare value, or a labeled pair when written as a mapping.
struct EnumEntry {
  std::variant<JsonValue, LabeledEnumValue> v;

  const JsonValue& value() const;
  const LabeledEnumValue* labeled() const { return std::get_if<LabeledEnumValue>(&v); }
};

struct FormatVariant {
  std::string id;
  std::optional<std::string> label;
};

struct Schema {
  SchemaType type;
  std::optional<std::string> format;
  std::optional<std::string> title;
  std::optional<std::string> description;
  std::optional<JsonValue> example;
  // Absent: no value set declared; present and empty: an empty set.
  std::optional<std::vector<EnumEntry>> enum_;
  std::optional<std::uint64_t> min_length;
  std::optional<std::uint64_t> max_length;
  std::optional<double> minimum;
  std::optional<double> maximum;
  std::optional<std::uint64_t> min_items;
  std::optional<std::uint64_t> max_items;
  std::vector<std::string> required;
  // Ordered by key in byte order; every walk follows that order.
  std::map<std::string, Schema> properties;
  std::unique_ptr<Schema> items;
  std::optional<std::string> currency;
  std::optional<std::uint32_t> precision;
  std::optional<std::string> unit;
  std::optional<std::string> placeholder;
  std::optional<std::string> display_format;
  std::vector<FormatVariant> display_formats;
  std::optional<JsonValue> recommended_style;

  struct Mapped {
    FieldType field_type;
    // A known `format` that does not fit `type`.
    bool format_ignored = false;
  };
  Mapped mapped() const;
  FieldType field_type() const { return mapped().field_type; }
};

}  // namespace vornask::core::definitions::schema
