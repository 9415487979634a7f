/*
 * Derives the bare value behind an enum member, labeled or not, and the engine field type that a
 * node's `type` and `format` give together.
 */
#include "parse/definitions/schema.hpp"

namespace vornask::parse {

const JsonValue& EnumEntry::value() const {
  if (const auto* pair = labeled()) return pair->value;
  return std::get<JsonValue>(v);
}

Schema::Mapped Schema::mapped() const {
  const bool numeric = type == SchemaType::number || type == SchemaType::integer;
  // Object and array nodes fall to string too, since only the numeric types and boolean are told
  // apart.
  FieldType base = numeric                         ? FieldType::number
                   : type == SchemaType::boolean   ? FieldType::boolean
                                                   : FieldType::string;
  if (!format) return {base, false};
  const std::string_view f = *format;
  const bool date_like = f == "date" || f == "date-time" || f == "image";
  const bool number_like = f == "currency" || f == "quantity" || f == "percentage";
  if (!date_like && !number_like) return {base, false};

  if (type == SchemaType::string && date_like) {
    return {f == "date" ? FieldType::date : f == "date-time" ? FieldType::datetime : FieldType::image, false};
  }
  if (numeric && number_like) {
    return {f == "currency" ? FieldType::currency : f == "quantity" ? FieldType::quantity : FieldType::percentage,
            false};
  }
  // Only a known word on an unsuitable type gets here: `number` with `date` gives number and true,
  // while an unlisted word such as `email` has already returned with false.
  return {base, true};
}

}  // namespace vornask::parse
