/*
 * Converts schema and field types to and from their names, unwraps enum entries, and derives the
 * engine's field type from a schema node's `type` and `format`.
 */
#include "core/parse/definitions/schema.hpp"

#include <array>

namespace vornask::core::definitions::schema {

namespace {

// Indexed by SchemaType::Value, so the order must match that enumeration: boolean is 3 and entry 3
// is "boolean".
constexpr std::array<std::string_view, 6> schema_type_names = {"string", "number", "integer",
                                                                "boolean", "object", "array"};
// Must likewise follow the order of FieldType::Value.
constexpr std::array<std::string_view, 9> field_type_names = {
    "string", "number", "currency", "datetime", "date", "quantity", "percentage", "boolean", "image"};

// The index of the exact match becomes the enumerator: "currency" is found at 2 in the field names
// and gives FieldType::currency. Unknown text gives none.
template <class T, std::size_t N>
std::optional<T> by_name(const std::array<std::string_view, N>& names, std::string_view text) {
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == text) return T(static_cast<typename T::Value>(i));
  }
  return std::nullopt;
}

}  // namespace

std::string_view SchemaType::name() const { return schema_type_names[value]; }

std::optional<SchemaType> SchemaType::from_name(std::string_view text) {
  return by_name<SchemaType>(schema_type_names, text);
}

std::string_view FieldType::name() const { return field_type_names[value]; }

std::optional<FieldType> FieldType::from_name(std::string_view text) {
  return by_name<FieldType>(field_type_names, text);
}

const JsonValue& EnumEntry::value() const {
  if (const auto* pair = labeled()) return pair->value;
  return std::get<JsonValue>(v);
}

// Starts from a base taken from `type` alone, where objects and arrays count as string, and
// refines it only if `format` suits the type.
Schema::Mapped Schema::mapped() const {
  const bool numeric = type == SchemaType::number || type == SchemaType::integer;
  FieldType base = numeric                         ? FieldType::number
                   : type == SchemaType::boolean   ? FieldType::boolean
                                                   : FieldType::string;
  if (!format) return {base, false};
  const std::string_view f = *format;
  const bool date_like = f == "date" || f == "date-time" || f == "image";
  const bool number_like = f == "currency" || f == "quantity" || f == "percentage";
  // An unknown format falls back to the base without setting the flag.
  if (!date_like && !number_like) return {base, false};

  if (type == SchemaType::string && date_like) {
    return {f == "date" ? FieldType::date : f == "date-time" ? FieldType::datetime : FieldType::image, false};
  }
  if (numeric && number_like) {
    return {f == "currency" ? FieldType::currency : f == "quantity" ? FieldType::quantity : FieldType::percentage,
            false};
  }
  // The format is known but does not fit: an integer with "date" gives number, and a string with
  // "currency" gives string, both flagged as ignored.
  return {base, true};
}

}  // namespace vornask::core::definitions::schema
