// One declared field of the definitions schema, and the engine's field types.
#pragma once

#include <array>
#include <cstddef>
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

namespace vornask::parse {

using JsonValue = platform::json::Value;

// A keyword enumeration that carries its names: `T::x` constants that a
// switch takes, name() and an exact, case-sensitive from_name().
template <class Self, class E>
struct Keyword {
  E value{};

  constexpr Keyword() = default;
  constexpr Keyword(E v) : value(v) {}
  constexpr operator E() const { return value; }

  std::string_view name() const { return Self::names[static_cast<std::size_t>(value)]; }
  static std::optional<Self> from_name(std::string_view text) {
    for (std::size_t i = 0; i < Self::names.size(); ++i) {
      if (Self::names[i] == text) return Self(static_cast<E>(i));
    }
    return std::nullopt;
  }
};

enum class SchemaTypeValue : std::uint8_t { string, number, integer, boolean, object, array };

// The base type keyword of a node.
struct SchemaType : Keyword<SchemaType, SchemaTypeValue> {
  using Keyword::Keyword;
  using enum SchemaTypeValue;
  static constexpr std::array<std::string_view, 6> names = {"string", "number", "integer",
                                                            "boolean", "object", "array"};
};

enum class FieldTypeValue : std::uint8_t { string, number, currency, datetime, date, quantity, percentage, boolean, image };

// How a bound value of a declared field is formatted. "date-time" is a
// `format` word, never a type name.
struct FieldType : Keyword<FieldType, FieldTypeValue> {
  using Keyword::Keyword;
  using enum FieldTypeValue;
  static constexpr std::array<std::string_view, 9> names = {
      "string", "number", "currency", "datetime", "date", "quantity", "percentage", "boolean", "image"};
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

}  // namespace vornask::parse
